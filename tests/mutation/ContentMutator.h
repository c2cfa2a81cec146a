#pragma once
// Deterministic damage to one shipped content file: each case number and
// seed always give the same change, so a failing case can be rerun alone.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentGraph.h"

namespace Mutation {

struct ContentMutation {
    std::string File;    // relative to the content folder
    std::string Kind;    // "truncation", "bad number", ...
    std::string Where;   // the JSON pointer or byte offset that changed
    std::string Detail;  // what was put there, shortened
    bool Removed = false;
    std::string Text;  // the file's new text, unless Removed

    // "levels/open_field.json: bad number at /root/scale: 1e999"
    std::string Describe() const;
};

class ContentMutator {
public:
    // `files`: every content file, its path relative to the folder -> its text.
    ContentMutator(const std::map<std::string, std::string>& files, const ContentGraph& graph);

    ContentMutation Make(uint64_t seed, uint64_t index) const;

private:
    struct Source {
        std::string File;
        std::string Text;
        nlohmann::ordered_json Document;
        bool Parsed = false;
        std::vector<std::string> Referrers;
    };

    std::vector<Source> _sources;
    std::vector<std::string> _files;
    std::vector<std::string> _typeNames;  // every component and asset type the content uses
};

}  // namespace Mutation
