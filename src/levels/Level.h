#pragma once
#include "levels/PlaceholderLevel.h"

namespace Volley {

// The level the game flow talks to (a placeholder until level content exists).
using Level = PlaceholderLevel;

}  // namespace Volley
