#pragma once
#include <filesystem>
#include <iosfwd>

namespace Volley {

// Loads every content file under `folder` without running the game, lists
// what it checked on `out` and every error on `errors` as
// "volley: error: FILE: FIELD: what is wrong". 0 when clean, 1 otherwise.
int ValidateContent(const std::filesystem::path& folder, std::ostream& out, std::ostream& errors);

}  // namespace Volley
