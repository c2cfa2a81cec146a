#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine::detail {

// A content file read and parsed, with what its top-level shape says it is:
// a template ({"template": NAME, "root": ...}) or an asset ({"type": TYPE, ...}).
struct ContentFile {
    enum class Kind { Template, Asset };
    nlohmann::json Document;
    Kind FileKind = Kind::Asset;
    std::string Type;  // the template's name or the asset's type
};

// `file` is relative to `root`. Throws a ContentError for a file that cannot
// be read, is not JSON (with the line and column) or has neither shape.
ContentFile ReadContentFile(const std::filesystem::path& root, const std::string& file);

}  // namespace Engine::detail
