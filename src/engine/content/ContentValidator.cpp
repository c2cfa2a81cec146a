#include "engine/content/ContentValidator.h"

#include <algorithm>

#include "engine/content/AssetDatabase.h"
#include "engine/content/detail/ContentFile.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

std::vector<std::string> JsonFilesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (item.is_regular_file() && item.path().extension() == ".json") {
            files.push_back(item.path().lexically_relative(folder).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void Add(std::vector<ContentError>& errors, const ContentError& error) {
    if (std::find(errors.begin(), errors.end(), error) == errors.end()) {
        errors.push_back(error);
    }
}

// Builds the template where nothing in it wakes: no game code runs, but
// every field is set and every reference resolved.
void BuildAsleep(const Template& source) {
    Scene scene;
    GameObject& holder = scene.CreateGameObject("Validation");
    holder.SetActive(false);
    scene.Instantiate(source, &holder.GetTransform());
}

}  // namespace

ContentValidator::Report ContentValidator::Validate(const std::filesystem::path& folder) const {
    Report report;
    if (!std::filesystem::is_directory(folder)) {
        report.Errors.emplace_back(folder.generic_string(), "", "no such folder");
        return report;
    }
    AssetDatabase database(folder, _components, _assets);
    std::size_t errorsSeen = 0;
    for (const std::string& file : JsonFilesUnder(folder)) {
        CheckedFile checked{file, "", "", false};
        std::optional<ContentError> failure;
        try {
            detail::ContentFile content = detail::ReadContentFile(folder, file);
            checked.Type = content.Type;
            if (content.FileKind == detail::ContentFile::Kind::Template) {
                checked.Kind = "template";
                BuildAsleep(database.LoadTemplate(file));
            } else {
                checked.Kind = "asset";
                database.LoadAsset(file);
            }
            checked.Ok = true;
        } catch (const ContentError& error) {
            failure = error;
        }
        // What loading this file found, in its own and in the files it named.
        for (; errorsSeen < database.Errors().size(); ++errorsSeen) {
            Add(report.Errors, database.Errors()[errorsSeen]);
        }
        if (failure) {
            Add(report.Errors, *failure);
        }
        report.Files.push_back(std::move(checked));
    }
    return report;
}

}  // namespace Engine
