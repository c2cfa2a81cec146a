#include "engine/content/detail/ContentFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/detail/JsonPointer.h"

namespace Engine::detail {

namespace {

constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{64} << 20;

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

// The parser's message without its "[json.exception.parse_error.101] " tag
// and, for syntax errors, the "parse error at line 1, column 2: " that we
// give in our own terms.
std::string ParserReason(const nlohmann::json::exception& error) {
    std::string what = error.what();
    if (std::size_t tag = what.find("] "); what.starts_with("[json.exception") && tag != std::string::npos) {
        what = what.substr(tag + 2);
    }
    if (what.starts_with("parse error")) {
        if (std::size_t colon = what.find(": "); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
    }
    return what;
}

// Parsing would keep the last of two members with the same name and drop the
// other without a word; this parser callback reports it instead. It follows
// where the parser is, so that an error the parser throws can be placed too.
// The parser copies its callback: the place is kept outside it, and spelled
// as a JSON pointer only when an error needs it.
class DuplicateMemberCheck {
public:
    // Values nested deeper than this are refused while parsing, before
    // anything walks them recursively.
    static constexpr std::size_t MaxNesting = 256;

    struct Frame {
        explicit Frame(bool array) : Array(array) {}
        bool Array;
        std::size_t Index = 0;
        std::string Key;
        std::unordered_set<std::string> Keys;
    };
    using Place = std::vector<Frame>;

    DuplicateMemberCheck(const std::string& file, Place* place) : _file(file), _frames(place) {}

    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (_frames->size() >= MaxNesting) {
                    throw ContentError(_file, Pointer(*_frames),
                                       "values nested more than " + std::to_string(MaxNesting) + " deep");
                }
                _frames->emplace_back(event == Event::array_start);
                break;
            case Event::key:
                Key(parsed.get_ref<const std::string&>());
                break;
            case Event::object_end:
            case Event::array_end:
                _frames->pop_back();
                NextElement();
                break;
            case Event::value:
                NextElement();
                break;
        }
        return true;
    }

    // The pointer of the current member or element of every open value:
    // where the next value goes.
    static std::string Pointer(const Place& frames) {
        std::string pointer;
        for (const Frame& frame : frames) {
            if (frame.Array) {
                AppendPointerToken(pointer, std::to_string(frame.Index));
            } else if (!frame.Keys.empty()) {
                AppendPointerToken(pointer, frame.Key);
            }
        }
        return pointer;
    }

private:
    void Key(const std::string& key) {
        Frame& object = _frames->back();
        object.Key = key;
        if (!object.Keys.insert(key).second) {
            throw ContentError(_file, Pointer(*_frames), "'" + key + "' is given twice");
        }
    }

    void NextElement() {
        if (!_frames->empty() && _frames->back().Array) {
            ++_frames->back().Index;
        }
    }

    const std::string& _file;
    Place* _frames;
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
    // Content files are small; a huge one is a mistake, not something to parse.
    std::error_code unknown;
    if (std::uintmax_t size = std::filesystem::file_size(root / file, unknown);
        !unknown && size > MaxFileBytes) {
        throw ContentError(file, "", "is larger than " + std::to_string(MaxFileBytes >> 20) + " MB");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();

    ContentFile result;
    DuplicateMemberCheck::Place at;  // the parser's place, kept by the check
    try {
        result.Document = nlohmann::json::parse(text, DuplicateMemberCheck(file, &at));
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(
            file, "", "not valid JSON at " + LineAndColumn(text, error.byte) + ": " + ParserReason(error));
    } catch (const nlohmann::json::exception& error) {
        // A number too large for a double, mostly.
        throw ContentError(file, DuplicateMemberCheck::Pointer(at),
                           "not valid content: " + ParserReason(error));
    }
    const auto& document = result.Document;
    if (document.is_object() && document.contains("template")) {
        result.FileKind = ContentFile::Kind::Template;
        result.Type = ShapeType(document, "template", file);
    } else if (document.is_object() && document.contains("type")) {
        result.FileKind = ContentFile::Kind::Asset;
        result.Type = ShapeType(document, "type", file);
    } else {
        throw ContentError(file, "",
                           "neither a template (an object with \"template\") nor an asset (with \"type\")");
    }
    return result;
}

}  // namespace Engine::detail
