/*
 * Keeps the JSON pointer of the value being read and the list of errors found so far. Entering a
 * member or element lengthens the pointer, and the returned scope cuts it back, so scopes must end
 * in the reverse order of their opening. Object paths are handed to the current template tree.
 */
#include "engine/content/ReadContext.h"

#include <algorithm>
#include <utility>

#include "engine/content/ContentTemplate.h"
#include "engine/content/detail/JsonPointer.h"
#include "engine/core/Assert.h"

namespace Engine {

ReadContext::ReadContext(AssetDatabase& database, std::string file)
    : _database(database), _file(std::move(file)) {}

ReadContext::Scope ReadContext::Enter(std::string_view member) {
    // Taken before the token is appended: it is the length the scope restores.
    std::size_t length = _pointer.size();
    detail::AppendPointerToken(_pointer, member);
    return Scope(*this, length);
}

ReadContext::Scope ReadContext::Enter(std::size_t index) {
    std::size_t length = _pointer.size();
    _pointer += '/';
    _pointer += std::to_string(index);
    return Scope(*this, length);
}

ReadContext::Scope ReadContext::Jump(const std::string& pointer) {
    VOLLEY_ASSERT(_pointer.empty(),
                  "ReadContext::Jump starts from the top of the file: close every open scope first");
    _pointer = pointer;
    return Scope(*this, 0);
}

bool ReadContext::Recover(const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const ContentError& error) {
        // Scopes opened inside `read` have already unwound here, but the error took its own file
        // and pointer when it was made.
        Record(error);
        return false;
    }
}

void ReadContext::Record(const ContentError& error) {
    // A file wrong everywhere needs no more than its first errors to be mended.
    if (_errors.size() < MaxErrors && std::find(_errors.begin(), _errors.end(), error) == _errors.end()) {
        _errors.push_back(error);
    }
}

int ReadContext::FindObject(std::string_view path) const {
    if (_tree == nullptr) {
        Fail("object references exist only in templates");
    }
    // The tree counts from its own start: slot 2 with a base of 10 becomes 12.
    return _slotBase + _tree->FindSlot(path, *this);
}

}  // namespace Engine

namespace Engine {

bool ReadContext::ObjectProvides(std::string_view path, const ContentNeed& need) const {
    if (_tree == nullptr) {
        Fail("object references exist only in templates");
    }
    return _tree->ProvidesAt(path, need, *this);
}

}  // namespace Engine
