#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"

namespace Engine {

// Checks every .json file under a content folder without running the game:
// each loads as the template or asset its top-level shape says it is, and
// each template is also built once, asleep under an inactive object of a
// scratch scene, so that references to components are checked too. Every
// error is collected, each once.
class ContentValidator {
public:
    struct CheckedFile {
        std::string File;  // relative to the folder
        std::string Kind;  // "template", "asset", or empty when it is neither
        std::string Type;  // the template's name or the asset's type
        bool Ok = false;
    };
    struct Report {
        std::vector<ContentError> Errors;
        std::vector<CheckedFile> Files;  // in path order
        bool Ok() const { return Errors.empty(); }
    };

    ContentValidator(const ComponentRegistry& components, const AssetRegistry& assets)
        : _components(components), _assets(assets) {}

    Report Validate(const std::filesystem::path& folder) const;

private:
    const ComponentRegistry& _components;
    const AssetRegistry& _assets;
};

}  // namespace Engine
