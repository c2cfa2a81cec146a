#pragma once
#include "app/ProgramOptions.h"

namespace Volley {

// Runs the game with the given options; returns the exit status.
int RunGame(const ProgramOptions& options);

}  // namespace Volley
