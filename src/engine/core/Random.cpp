#include "engine/core/Random.h"

namespace Engine {

void Random::Seed(uint64_t seed) {
    _state = 0;
    _increment = (seed << 1u) | 1u;
    NextUInt();
    _state += seed ^ 0x853c49e6748fea9bULL;
    NextUInt();
}

namespace {

constexpr uint64_t Multiplier = 6364136223846793005ULL;

}  // namespace

uint32_t Random::NextUInt() {
    uint64_t old = _state;
    _state = old * Multiplier + _increment;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can occur.
    return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

void Random::Advance(uint64_t draws) {
    // n steps of the state's affine map s -> m s + c compose into one, built
    // by squaring: m^n and c (m^(n-1) + ... + m + 1).
    uint64_t stepMultiplier = Multiplier;
    uint64_t stepIncrement = _increment;
    uint64_t multiplier = 1;
    uint64_t increment = 0;
    for (; draws > 0; draws >>= 1u) {
        if ((draws & 1u) != 0) {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }
        stepIncrement = (stepMultiplier + 1) * stepIncrement;
        stepMultiplier *= stepMultiplier;
    }
    _state = multiplier * _state + increment;
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace Engine
