#pragma once
#include "levels/PlaceholderLevelBuilder.h"

namespace Volley {

// The level builder the game flow talks to (a placeholder until level content exists).
using LevelBuilder = PlaceholderLevelBuilder;

}  // namespace Volley
