#pragma once
#include <filesystem>
#include <iosfwd>

namespace Volley {

// Loads every content file under `folder`, lists what it checked on `out`
// and every error on `errors` as "volley: error: FILE: FIELD: what is wrong".
// Clean files are then checked as the game uses them: its entry file, and
// every level of every catalogue built and played headless for two frames
// (some 25 ms a level), unless `filesOnly`. 0 when clean, 1 otherwise.
int ValidateContent(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors,
                    bool filesOnly = false);

}  // namespace Volley
