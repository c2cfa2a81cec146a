#pragma once

namespace Volley {

// What the win screen is told about the decided level.
struct WinscreenData {
    bool IsComplete = false;
};

}  // namespace Volley
