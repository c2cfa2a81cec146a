#pragma once
#include <array>
#include <initializer_list>

#include "engine/render/Color.h"

namespace Engine {

// Colour (alpha included) over 0..1, linear between up to MaxKeys keys and
// constant beyond the first and last; white when it has no key. Fixed size,
// so evaluating and copying it never allocates.
class ColorGradient {
public:
    static constexpr int MaxKeys = 4;

    struct Key {
        float Time = 0.0f;
        Color Value;
    };

    ColorGradient() = default;
    ColorGradient(const Color& start, const Color& end) : ColorGradient({{0.0f, start}, {1.0f, end}}) {}
    // Keys in any order; those beyond MaxKeys are dropped.
    ColorGradient(std::initializer_list<Key> keys);

    // Keeps the keys sorted by time; ignored once MaxKeys keys are held.
    void AddKey(float time, const Color& value);
    Color Evaluate(float t) const;
    int KeyCount() const { return _count; }

private:
    std::array<Key, MaxKeys> _keys{};
    int _count = 0;
};

}  // namespace Engine
