#pragma once
// Random: the one seedable source of randomness for the whole game (PCG32).
// Float ranges include both ends; integer ranges exclude the upper end. The
// sequence depends only on the seed, so headless runs replay exactly.
#include <cstdint>

namespace Engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max);
    // Skips `draws` results (each of the calls above takes one), in
    // logarithmic time: the source ends where it would after that many draws.
    void Advance(uint64_t draws);

    // The game's shared source.
    static Random& Shared();

private:
    uint64_t _state = 0;
    uint64_t _increment = 0;
};

}  // namespace Engine
