#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"

namespace Engine {

class AssetDatabase;
struct ContentNeed;
class ContentTemplate;

// Where reading is in one content file: the file, the JSON pointer of the
// value being read, the database that resolves references to other files,
// and, while reading a template's components, the tree that object paths are
// resolved in. Errors are collected: a field that fails is recorded and
// reading goes on, so one pass reports everything wrong with a file.
class ReadContext {
public:
    ReadContext(AssetDatabase& database, std::string file);

    const std::string& File() const { return _file; }
    const std::string& Pointer() const { return _pointer; }
    AssetDatabase& Database() const { return _database; }

    // Restores the pointer when it ends.
    class Scope {
    public:
        ~Scope() { _context._pointer.resize(_length); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class ReadContext;
        Scope(ReadContext& context, std::size_t length) : _context(context), _length(length) {}
        ReadContext& _context;
        std::size_t _length;
    };

    // Descends into a member or an element for as long as the scope lives.
    [[nodiscard]] Scope Enter(std::string_view member);
    [[nodiscard]] Scope Enter(std::size_t index);
    // Reads at `pointer` of the same file (a second pass over it); only from
    // the top, where the pointer is empty.
    [[nodiscard]] Scope Jump(const std::string& pointer);

    ContentError Error(std::string message) const {
        return ContentError(_file, _pointer, std::move(message));
    }
    [[noreturn]] void Fail(std::string message) const { throw Error(std::move(message)); }

    // Runs `read`; a ContentError it throws is recorded and false returned.
    bool Recover(const std::function<void()>& read);
    void Record(const ContentError& error);
    // At most MaxErrors per file, each once.
    const std::vector<ContentError>& Errors() const { return _errors; }
    static constexpr std::size_t MaxErrors = 100;

    // Object paths in reference fields name objects of `tree`, whose objects
    // start at `slotBase` in the objects being built. Null: no objects here.
    void SetObjectTree(const ContentTemplate* tree, int slotBase = 0) {
        _tree = tree;
        _slotBase = slotBase;
    }
    // The build slot of the object at `path` ("Body/Gun", "." for the root);
    // fails naming the path when there is none.
    int FindObject(std::string_view path) const;
    // Whether the object at `path` carries a component of the needed kind, as
    // authored (nested templates included).
    bool ObjectProvides(std::string_view path, const ContentNeed& need) const;

private:
    AssetDatabase& _database;
    std::string _file;
    std::string _pointer;
    std::vector<ContentError> _errors;
    const ContentTemplate* _tree = nullptr;
    int _slotBase = 0;
};

}  // namespace Engine
