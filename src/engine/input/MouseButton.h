/*
 * Names the mouse buttons; Count is the size of per-button tables.
 */
#pragma once
#include <cstdint>

namespace Engine {

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

}  // namespace Engine
