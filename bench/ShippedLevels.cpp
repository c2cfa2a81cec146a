/*
 * Picks levels for the benchmarks by searching the raw text of the level files, without building
 * any level. Each public function parses the main catalogue, walks its "_levels" array in order
 * and returns an index into it: either the level where the given texts occur most often, or the
 * first that holds a text at all. An exception on the way ends the walk quietly, leaving the best
 * index so far or 0.
 */
#include "ShippedLevels.h"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Bench {
namespace {

// A file that cannot be opened gives an empty string: a level then counts no matches, while the
// catalogue's parse throws.
std::string Read(const std::string& file) {
    std::ifstream in(std::string(VOLLEY_CONTENT_DIR) + "/" + file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// The level of the main catalogue whose file holds the most of the given texts.
int MostOf(const std::vector<std::string>& texts) {
    int best = 0;
    std::size_t most = 0;
    try {
        nlohmann::json catalogue = nlohmann::json::parse(Read("levels/main_catalog.json"));
        const nlohmann::json& levels = catalogue.at("_levels");
        for (std::size_t i = 0; i < levels.size(); ++i) {
            std::string text = Read(levels[i].get<std::string>());
            std::size_t count = 0;
            for (const std::string& what : texts) {
                count += Count(text, what);
            }
            // The strict comparison keeps the earliest level on a tie, and index 0 when nothing
            // matches.
            if (count > most) {
                most = count;
                best = static_cast<int>(i);
            }
        }
    } catch (const std::exception&) {
        // A broken catalogue shows when the benchmark builds the level.
    }
    return best;
}

}  // namespace

int BiggestShippedLevel() {
    // The quotes belong to the searched text, so a longer name containing the word is not counted.
    return MostOf({"\"MeshRenderer\""});
}

int FirstTerrainShippedLevel() {
    try {
        nlohmann::json catalogue = nlohmann::json::parse(Read("levels/main_catalog.json"));
        const nlohmann::json& levels = catalogue.at("_levels");
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (Count(Read(levels[i].get<std::string>()), "\"Terrain\"") > 0) {
                return static_cast<int>(i);
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}

int MostExplosiveShippedLevel() {
    return MostOf({"props/barrel.json", "props/fuel_tank.json"});
}

}  // namespace Bench
