/*
 * A plain float colour value with named constants, conversion to and from a vector, and blending.
 */
#pragma once
#include "engine/core/Math.h"

namespace Engine {

// An RGBA colour with components in 0..1 (display values, no gamma handling).
struct Color {
    float R = 1.0f;
    float G = 1.0f;
    float B = 1.0f;
    float A = 1.0f;

    constexpr Color() = default;
    // Components are stored as given, without clamping, so values above 1 survive.
    constexpr Color(float r, float g, float b, float a = 1.0f) : R(r), G(g), B(b), A(a) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Grey(float value) { return {value, value, value, 1.0f}; }

    Vector4 ToVector() const { return {R, G, B, A}; }
    static Color FromVector(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

    // Component-wise; t clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t) {
        // Without the clamp a t outside 0..1 would extrapolate past both colours.
        t = Math::Clamp01(t);
        return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
    }

    // Compares the floats exactly, so colours that differ by rounding are unequal.
    bool operator==(const Color&) const = default;
};

}  // namespace Engine
