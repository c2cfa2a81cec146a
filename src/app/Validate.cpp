#include "app/Validate.h"

#include <ostream>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValidator.h"
#include "flow/GameContent.h"

namespace Volley {

int ValidateContent(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors) {
    if (!std::filesystem::is_directory(folder)) {
        errors << "volley: error: " << folder.string() << ": not a content folder\n";
        return 1;
    }
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    RegisterGameContent(components, assets);
    Engine::ContentValidator::Report report = Engine::ContentValidator(components, assets).Validate(folder);
    for (const auto& file : report.Files) {
        out << (file.Ok ? "ok      " : "FAILED  ") << file.File;
        if (!file.Kind.empty()) {
            out << " (" << file.Kind << " " << file.Type << ")";
        }
        out << "\n";
    }
    for (const auto& error : report.Errors) {
        errors << "volley: error: " << error.what() << "\n";
    }
    out << report.Files.size() << " files checked, " << report.Errors.size() << " errors\n";
    return report.Ok() ? 0 : 1;
}

}  // namespace Volley
