#pragma once
// content: authored JSON under the content folder turned into scene objects
// and assets. A file is a template or a configuration asset, told apart by
// its top-level member:
//
//   {"template": "Rifleman", "root": OBJECT}
//   OBJECT   = {"name": "Body", "active": true, "layer": 0, "position": [x, y, z],
//               "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or a number,
//               "components": [COMPONENT...], "children": [OBJECT or INSTANCE...]}
//              ("name" is required; the rest default to active, layer 0, the
//              identity pose, no components, no children)
//   COMPONENT = {"type": "Mover", "enabled": true, ...the type's fields...}
//   INSTANCE = {"instance": "units/rifleman.json", "name": "Rifleman 2", "active": ...,
//               "position": ..., "rotation": ..., "scale": ...,
//               "overrides": {"Body/Gun": {"Gun": {...fields...}}, ".": {...}}}
//              (a nested template; its name defaults to the nested root's; an
//              override sets fields of the first component of that type on the
//              object at that path inside the instance, after the nested
//              template's own fields; its object paths are inside the instance)
//   {"type": "UnitConfig", ...the type's fields...}
//
// Component and asset fields sit directly in their object; ComponentRegistry
// and AssetRegistry say which exist and what kind each is (FieldKind.h).
// Object references are paths from the template's root, resolved after the
// whole tree is built, so they may name objects later in the file; asset and
// template references are paths under the content folder. Templates may
// instantiate templates but not themselves, directly or not; fields may
// reference any file, so a unit's config may name the unit's template.
//
// Bad content is a ContentError naming the file and the JSON pointer of the
// field. Loading a file reads all of it and keeps every error (Errors()); it
// then throws the first.
#include <concepts>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentTemplate.h"

namespace Engine {

class ContentPrefetch;
class ReadContext;
namespace detail {
struct ContentFile;
}

// Loads content files rooted at a folder, once each: it owns what it loaded
// and hands out const references that stay valid for its lifetime. Paths are
// relative to the root, with '/' separators ("configs/units/rifleman.json").
// A file that failed keeps failing with the same error.
class AssetDatabase {
public:
    AssetDatabase(std::filesystem::path root, const ComponentRegistry& components,
                  const AssetRegistry& assets);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    template <class T>
    requires std::derived_from<T, Asset>
    const T& Load(std::string_view path) {
        const Asset& asset = LoadAsset(path);
        if (const T* typed = dynamic_cast<const T*>(&asset)) {
            return *typed;
        }
        FailWrongType(path, asset, typeid(T));
    }
    const Asset& LoadAsset(std::string_view path);
    const ContentTemplate& LoadTemplate(std::string_view path);

    const std::filesystem::path& Root() const { return _root; }
    const ComponentRegistry& Components() const { return _components; }
    const AssetRegistry& Assets() const { return _assets; }
    // Every error met while loading, each once, in the order found.
    const std::vector<ContentError>& Errors() const { return _errors; }

    // For content that names other files. A problem with the reference itself
    // (a bad path, no such file, the wrong kind of file, a cycle) is reported
    // at the referring field; errors inside the named file are its own.
    // A file the caller has read and parsed already (the validator reads each
    // one to learn what it is): its first load takes it instead of reading
    // the file again. One file is offered at a time.
    void Offer(std::string file, detail::ContentFile content);
    // Files `prefetch` (rooted at the same folder) has read are taken from it
    // rather than read again; nullptr for none. It must outlive the loads.
    void UsePrefetch(ContentPrefetch* prefetch) { _prefetch = prefetch; }

    const Asset& ReferenceAsset(std::string_view path, const ReadContext& from);
    const ContentTemplate& ReferenceTemplate(std::string_view path, const ReadContext& from);
    // A template nested in another needs its tree complete: one still being
    // read further up is a cycle.
    const ContentTemplate& InstanceTemplate(std::string_view path, const ReadContext& from);

private:
    enum class Kind { Template, Asset };
    enum class State { ReadingTree, ReadingFields, Ready, Failed };
    struct Entry {
        State Progress = State::ReadingTree;
        Kind FileKind = Kind::Asset;
        std::unique_ptr<Asset> LoadedAsset;
        std::unique_ptr<ContentTemplate> LoadedTemplate;
        std::optional<ContentError> Failure;
        std::optional<ContentError> TreeFailure;  // the first error in a template's tree
    };

    Entry& Fetch(std::string_view path, Kind wanted, const ReadContext* from, bool needsTree);
    void Read(Entry& entry, const std::string& file);
    void ReadTemplate(Entry& entry, const std::string& file, const nlohmann::json& document,
                      ReadContext& context);
    void ReadAsset(Entry& entry, const std::string& type, const nlohmann::json& document,
                   ReadContext& context);
    [[noreturn]] void Fail(Entry& entry, const std::vector<ContentError>& errors);
    std::string CycleThrough(const std::string& file) const;
    [[noreturn]] void FailWrongType(std::string_view path, const Asset& asset,
                                    const std::type_info& wanted) const;

    std::filesystem::path _root;
    const ComponentRegistry& _components;
    const AssetRegistry& _assets;
    std::unordered_map<std::string, Entry> _entries;
    std::vector<std::string> _readingTrees;  // templates whose trees are being read, outermost first
    std::vector<ContentError> _errors;
    std::string _offeredFile;
    std::unique_ptr<detail::ContentFile> _offered;
    ContentPrefetch* _prefetch = nullptr;
    int _readingDepth = 0;  // files being read, each named by the one before
    static constexpr int MaxReadingDepth = 32;
};

}  // namespace Engine
