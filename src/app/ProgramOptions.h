#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Volley {

// What the command line asked for.
struct ProgramOptions {
    bool Headless = false;
    std::optional<int64_t> Frames;
    uint64_t Seed = 1;
    std::filesystem::path Prefs;
    std::filesystem::path Analytics;
    std::filesystem::path Content;
    // Renders the last frame offscreen into this PNG file.
    std::filesystem::path Screenshot;
    // The built-in player plays, through the same input path as a person.
    bool Autoplay = false;
    // Stop once this many levels have been decided.
    std::optional<int> Levels;
    // Each autoplayed level's line ends with a hash of the level's state.
    bool StateHash = false;
    // Strikes per level the built-in player may fly at most (0: Fight at
    // once); unset, its own limit. Set by `volley balance`, not a flag.
    std::optional<int> AutoplayStrikes;
};

// Default places: $XDG_DATA_HOME/volley/prefs.json and
// $XDG_STATE_HOME/volley/analytics.jsonl, falling back to ~/.local/share and
// ~/.local/state.
std::filesystem::path DefaultPrefsPath();
std::filesystem::path DefaultAnalyticsPath();
// The content folder: $VOLLEY_CONTENT, else the one installed beside the
// program's sources.
std::filesystem::path DefaultContentPath();

}  // namespace Volley
