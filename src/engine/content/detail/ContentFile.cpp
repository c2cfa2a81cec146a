#include "engine/content/detail/ContentFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/detail/JsonPointer.h"

namespace Engine::detail {

namespace {

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    // The parser counts bytes read, so the offending character is the last one.
    std::size_t end = byte > 0 ? byte - 1 : 0;
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < end && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's message after its "[json.exception.parse_error.101] parse
// error at line 1, column 2: " prefix.
std::string ParserReason(const nlohmann::json::parse_error& error) {
    std::string what = error.what();
    std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Parsing would keep the last of two members with the same name and drop the
// other without a word; this parser callback reports it instead. It follows
// the JSON pointer of where the parser is.
class DuplicateMemberCheck {
public:
    explicit DuplicateMemberCheck(const std::string& file) : _file(file) {}

    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start: _frames.emplace_back(false); break;
            case Event::array_start: _frames.emplace_back(true); break;
            case Event::key: Key(parsed.get<std::string>()); break;
            case Event::object_end:
            case Event::array_end:
                _frames.pop_back();
                NextElement();
                break;
            case Event::value: NextElement(); break;
        }
        return true;
    }

private:
    struct Frame {
        explicit Frame(bool array) : Array(array) {}
        bool Array;
        std::size_t Index = 0;
        std::string Key;
        std::vector<std::string> Keys;
    };

    void Key(const std::string& key) {
        Frame& object = _frames.back();
        if (std::find(object.Keys.begin(), object.Keys.end(), key) != object.Keys.end()) {
            std::string pointer;
            for (std::size_t i = 0; i + 1 < _frames.size(); ++i) {
                AppendPointerToken(pointer, _frames[i].Array ? std::to_string(_frames[i].Index) : _frames[i].Key);
            }
            AppendPointerToken(pointer, key);
            throw ContentError(_file, pointer, "'" + key + "' is given twice");
        }
        object.Keys.push_back(key);
        object.Key = key;
    }

    void NextElement() {
        if (!_frames.empty() && _frames.back().Array) {
            ++_frames.back().Index;
        }
    }

    const std::string& _file;
    std::vector<Frame> _frames;
};

std::string ShapeType(const nlohmann::json& document, const char* member, const std::string& file) {
    const auto& value = document[member];
    if (!value.is_string()) {
        throw ContentError(file, std::string("/") + member,
                           std::string("expected a string, found ") + value.type_name());
    }
    return value.get<std::string>();
}

}  // namespace

ContentFile ReadContentFile(const std::filesystem::path& root, const std::string& file) {
    std::ifstream in(root / file, std::ios::binary);
    if (!in) {
        throw ContentError(file, "", "cannot be read");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();

    ContentFile result;
    try {
        result.Document = nlohmann::json::parse(text, DuplicateMemberCheck(file));
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(file, "", "not valid JSON at " + LineAndColumn(text, error.byte) + ": " + ParserReason(error));
    }
    const auto& document = result.Document;
    if (document.is_object() && document.contains("template")) {
        result.FileKind = ContentFile::Kind::Template;
        result.Type = ShapeType(document, "template", file);
    } else if (document.is_object() && document.contains("type")) {
        result.FileKind = ContentFile::Kind::Asset;
        result.Type = ShapeType(document, "type", file);
    } else {
        throw ContentError(file, "", "neither a template (an object with \"template\") nor an asset (with \"type\")");
    }
    return result;
}

}  // namespace Engine::detail
