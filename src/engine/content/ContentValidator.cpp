#include "engine/content/ContentValidator.h"

#include <algorithm>
#include <utility>

#include "engine/content/AssetDatabase.h"
#include "engine/content/detail/ContentFile.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

std::string Relative(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::string relative = path.lexically_relative(folder).generic_string();
    return relative.empty() || relative == "." ? path.generic_string() : relative;
}

// The .json files under the folder, relative to it and sorted. A subfolder or
// entry that cannot be read is an error naming it; the walk goes on past it.
// Folders are walked from a list, not by recursion, however deep they go.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& folder,
                                        std::vector<ContentError>& errors) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::vector<fs::path> pending{folder};
    while (!pending.empty()) {
        fs::path directory = std::move(pending.back());
        pending.pop_back();
        std::error_code error;
        fs::directory_iterator item(directory, error);
        for (const fs::directory_iterator end; !error && item != end; item.increment(error)) {
            std::error_code kind;
            if (item->is_directory(kind) && !item->is_symlink(kind)) {
                pending.push_back(item->path());
            } else if (item->path().extension() == ".json" && item->is_regular_file(kind)) {
                files.push_back(Relative(item->path(), folder));
            }
        }
        if (error) {
            errors.emplace_back(Relative(directory, folder), "", "cannot be read: " + error.message());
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
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        report.Errors.emplace_back(folder.generic_string(), "",
                                   error && error != std::errc::no_such_file_or_directory
                                       ? "cannot be read: " + error.message()
                                       : "no such folder");
        return report;
    }
    AssetDatabase database(folder, _components, _assets);
    std::size_t errorsSeen = 0;
    std::vector<std::string> files = JsonFilesUnder(folder, report.Errors);
    if (files.empty() && report.Errors.empty()) {
        report.Errors.emplace_back(folder.generic_string(), "", "holds no content files (*.json)");
    }
    for (const std::string& file : files) {
        CheckedFile checked{file, "", "", false};
        std::optional<ContentError> failure;
        try {
            detail::ContentFile content = detail::ReadContentFile(folder, file);
            checked.Type = content.Type;
            const bool isTemplate = content.FileKind == detail::ContentFile::Kind::Template;
            // Loading it parses it no second time (unless a file before it named it).
            database.Offer(file, std::move(content));
            if (isTemplate) {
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
