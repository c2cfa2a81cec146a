#pragma once
#include "screens/PlaceholderWinscreenUI.h"

namespace Volley {

// The win screen the game flow talks to (a placeholder until its content exists).
using WinscreenUI = PlaceholderWinscreenUI;

}  // namespace Volley
