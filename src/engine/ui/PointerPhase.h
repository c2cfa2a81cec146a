#pragma once

namespace Engine {

// What a pointer did: touched or pressed, moved, lifted or released.
enum class PointerPhase { Down, Move, Up };

}  // namespace Engine
