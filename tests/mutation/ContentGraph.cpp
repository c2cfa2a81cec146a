/*
 * Builds a map from each content file to the files its JSON strings name, and answers questions
 * about use by walking that map. The constructor does the parsing and also derives the playable
 * levels and the levels that only catalogues mention. Later queries need neither the texts nor the
 * documents, only the stored names. Reached is the shared step: Referrers and LevelUsing both ask
 * whether a file lies in the set reached from another.
 */
#include "ContentGraph.h"

#include <nlohmann/json.hpp>

namespace Mutation {
namespace {

// Looks at values only, since iterating over an object yields its members without their keys. A
// string counts if it equals a content path exactly; a discarded document is neither string nor
// structure and adds nothing.
void CollectNames(const nlohmann::json& value, const std::map<std::string, std::string>& files,
                  std::set<std::string>& named) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (files.count(text) != 0) {
            named.insert(text);
        }
    } else if (value.is_structured()) {
        for (const auto& item : value) {
            CollectNames(item, files, named);
        }
    }
}

std::vector<std::string> Strings(const nlohmann::json& document, const char* key) {
    std::vector<std::string> strings;
    if (document.is_object() && document.contains(key) && document[key].is_array()) {
        for (const auto& item : document[key]) {
            if (item.is_string()) {
                strings.push_back(item.get<std::string>());
            }
        }
    }
    return strings;
}

}  // namespace

ContentGraph::ContentGraph(const std::map<std::string, std::string>& files) {
    std::map<std::string, nlohmann::json> documents;
    for (const auto& [file, text] : files) {
        // With exceptions switched off, broken text gives a discarded value; the file still gets
        // an entry, with no names.
        nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        CollectNames(document, files, _named[file]);
        documents[file] = std::move(document);
    }
    std::set<std::string> catalogues;
    std::set<std::string> listed;
    for (const auto& [file, document] : documents) {
        if (document.is_object() && document.value("type", "") == "LevelsCatalog") {
            catalogues.insert(file);
            for (const std::string& level : Strings(document, "_levels")) {
                listed.insert(level);
            }
        }
    }
    for (const std::string& level : listed) {
        // A listed level must also exist as a file, and one mention outside the catalogues rules
        // it out.
        bool onlyCatalogues = files.count(level) != 0;
        for (const auto& [file, named] : _named) {
            onlyCatalogues = onlyCatalogues && (catalogues.count(file) != 0 || named.count(level) == 0);
        }
        if (onlyCatalogues) {
            _catalogueOnlyLevels.push_back(level);
        }
    }
    for (const auto& [file, document] : documents) {
        if (document.is_object() && document.value("type", "") == "LevelsCatalogsCatalog") {
            const std::vector<std::string> catalogs = Strings(document, "_catalogs");
            if (!catalogs.empty() && documents.count(catalogs.front()) != 0) {
                _levels = Strings(documents[catalogs.front()], "_levels");
            }
            break;
        }
    }
}

// The start belongs to the result. A file is queued only when its insertion is new, so a cycle
// such as A to B to A ends after both were seen once.
std::set<std::string> ContentGraph::Reached(const std::string& from) const {
    std::set<std::string> reached{from};
    std::vector<std::string> open{from};
    while (!open.empty()) {
        const std::string file = open.back();
        open.pop_back();
        auto named = _named.find(file);
        if (named == _named.end()) {
            continue;
        }
        for (const std::string& next : named->second) {
            if (reached.insert(next).second) {
                open.push_back(next);
            }
        }
    }
    return reached;
}

// If a level names a unit and the unit names a sound, the sound has both as referrers.
std::vector<std::string> ContentGraph::Referrers(const std::string& file) const {
    std::vector<std::string> referrers;
    for (const auto& [other, named] : _named) {
        if (other != file && Reached(other).count(file) != 0) {
            referrers.push_back(other);
        }
    }
    return referrers;
}

int ContentGraph::LevelUsing(const std::string& file) const {
    for (std::size_t level = 0; level < _levels.size(); ++level) {
        if (Reached(_levels[level]).count(file) != 0) {
            return static_cast<int>(level);
        }
    }
    return 0;
}

}  // namespace Mutation
