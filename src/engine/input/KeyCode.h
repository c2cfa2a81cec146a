#pragma once
#include <cstdint>

namespace Engine {

// The keys the game and its developer shortcuts read. Count is not a key: it
// sizes per-key tables.
// clang-format off
enum class KeyCode : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape, Return, LeftShift, RightShift,
    Count
};
// clang-format on

}  // namespace Engine
