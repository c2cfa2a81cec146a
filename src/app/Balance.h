#pragma once
// volley balance: plays every level of every catalogue from a fresh progress
// and prints a row per level, the figures that content is tuned by.
#include <filesystem>
#include <iosfwd>

namespace Volley {

struct BalanceOptions {
    std::filesystem::path Content;
    // The built-in player plays each level once per seed, seeds 1 to Seeds.
    int Seeds = 5;
    bool Csv = false;
    // Plays at once, each in a process of its own; 0 takes one per core.
    int Jobs = 0;
};

// The table goes to `out`, a progress line per level to `progress`. Each play
// runs in a fresh process, so the figures depend only on the content and the
// seeds, not on the order plays finish in. Returns the exit status: 1 when the
// content cannot be loaded or a play fails.
int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& progress);

}  // namespace Volley
