#pragma once
#include "strike/PlaceholderMovementControll.h"

namespace Volley {

// The strike controller the game flow talks to (a placeholder until strikes exist).
using MovementControll = PlaceholderMovementControll;

}  // namespace Volley
