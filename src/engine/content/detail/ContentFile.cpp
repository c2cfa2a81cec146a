#include "engine/content/detail/ContentFile.h"

#include <fstream>
#include <sstream>

#include "engine/content/ContentError.h"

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
        result.Document = nlohmann::json::parse(text);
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
