#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// Bad content, found while loading it: the file (relative to the content
// folder), the JSON pointer of the offending field ("/root/children/0/components/1/speed",
// empty when the error concerns the whole file) and what is wrong with it.
// what() reads "FILE: FIELD: MESSAGE", or "FILE: MESSAGE" without a field.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, std::string message);

    const std::string& File() const { return _file; }
    const std::string& Field() const { return _field; }
    const std::string& Message() const { return _message; }

    bool operator==(const ContentError& other) const {
        return _file == other._file && _field == other._field && _message == other._message;
    }

private:
    std::string _file;
    std::string _field;
    std::string _message;
};

}  // namespace Engine
