/*
 * Implements vector, angle and quaternion helpers on top of glm, taking and returning degrees and
 * converting to radians only for the trigonometry. The functions keep no state and build on each
 * other: interpolation clamps through Clamp01, angle wrapping rests on Repeat, and AngleAxis and
 * LookRotation start from the zero-safe Normalize. Euler and the read-back through EulerBasis
 * assume the same order, R = Ry · Rx · Rz, so changing one means changing the other.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math {

Vector3 Normalize(const Vector3& v) {
    float length = glm::length(v);
    return length > NormalizeThreshold ? v / length : Vector3{0.0f};
}

Vector2 Normalize(const Vector2& v) {
    float length = glm::length(v);
    return length > NormalizeThreshold ? v / length : Vector2{0.0f};
}

float Magnitude(const Vector3& v) {
    return glm::length(v);
}
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

float Angle(const Vector3& a, const Vector3& b) {
    float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can carry the quotient of parallel vectors just past 1, where acos would return
    // NaN.
    float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

float Clamp(float value, float min, float max) {
    return std::max(min, std::min(max, value));
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters for a negative maxDelta, which moves away from the target: without it,
    // coinciding points would divide by zero.
    if (distance <= maxDelta || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDelta;
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the absolute dot measures the shorter way round.
    float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // The cut-off treats turns below about 0.16 degrees as none, so RotateTowards then snaps to
    // its target.
    return dot > 0.999999f ? 0.0f : std::acos(dot) * 2.0f * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Repeat(float t, float length) {
    // floor rounds down, so -30 with length 360 becomes -30 + 360 = 330; the clamp absorbs
    // rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
    return delta > 180.0f ? delta - 360.0f : delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    float step = delta > 0.0f ? maxDelta : -maxDelta;
    // The sum is not wrapped: 358 towards 20 by 5 gives 363.
    return current + step;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalize(axis);
    if (n == Vector3{0.0f}) {
        return Identity;
    }
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(const Vector3& degrees) {
    // Turns about one axis, the common case when posing limbs, skip the two
    // identity products; the result is the same to the bit, zeros' signs too.
    const bool x = degrees.x != 0.0f;
    const bool y = degrees.y != 0.0f;
    const bool z = degrees.z != 0.0f;
    if (!x && !y && !z) {
        return Identity;
    }
    if (!y && !z) {
        Quaternion q = glm::angleAxis(degrees.x * Deg2Rad, Right);
        // For a negative angle the sine times a zero axis component is -0; the literal zeros put
        // +0 there, as the full product does.
        return {q.w, q.x, 0.0f, 0.0f};
    }
    if (!x && !z) {
        Quaternion q = glm::angleAxis(degrees.y * Deg2Rad, Up);
        return {q.w, 0.0f, q.y, 0.0f};
    }
    if (!x && !y) {
        Quaternion q = glm::angleAxis(degrees.z * Deg2Rad, Forward);
        return {q.w, 0.0f, 0.0f, q.z};
    }
    Quaternion qx = glm::angleAxis(degrees.x * Deg2Rad, Right);
    Quaternion qy = glm::angleAxis(degrees.y * Deg2Rad, Up);
    Quaternion qz = glm::angleAxis(degrees.z * Deg2Rad, Forward);
    return qy * qx * qz;
}

namespace {
float MakePositive(float degrees) {
    // Keeps rounding noise just below zero from jumping to almost 360, while -90 still becomes
    // 270.
    constexpr float Threshold = -0.005729578f;  // 1e-4 rad
    if (degrees < Threshold) {
        degrees += 360.0f;
    } else if (degrees > 360.0f) {
        degrees -= 360.0f;
    }
    return degrees;
}

// The matrix of a rotation as the Euler read-back sees it, with sin x.
struct EulerBasis {
    glm::mat3 M;
    float SinX;

    explicit EulerBasis(const Quaternion& q) : M(glm::mat3_cast(glm::normalize(q))) {
        SinX = std::clamp(-At(1, 2), -1.0f, 1.0f);
    }
    float At(int row, int column) const { return M[column][row]; }
    // Near x = ±90 degrees cos x vanishes and takes m02, m22, m10 and m11 with it; the negated
    // test also counts NaN as gimbal.
    bool Gimbal() const { return !(std::abs(SinX) < 0.9999999f); }
    float YawRadians() const {
        // In gimbal lock y and z turn about one axis, so EulerAngles sets z to 0 and yaw takes the
        // whole turn, from m20 = -sin y and m00 = cos y.
        return Gimbal() ? std::atan2(-At(2, 0), At(0, 0)) : std::atan2(At(0, 2), At(2, 2));
    }
};
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // For R = Ry · Rx · Rz: m12 = -sin x, m02 / m22 = tan y, m10 / m11 = tan z.
    EulerBasis basis(q);
    float x = std::asin(basis.SinX);
    float y = basis.YawRadians();
    float z = basis.Gimbal() ? 0.0f : std::atan2(basis.At(1, 0), basis.At(1, 1));
    return {MakePositive(x * Rad2Deg), MakePositive(y * Rad2Deg), MakePositive(z * Rad2Deg)};
}

float EulerYaw(const Quaternion& q) {
    return MakePositive(EulerBasis(q).YawRadians() * Rad2Deg);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalize(forward);
    if (f == Vector3{0.0f}) {
        return Identity;
    }
    Vector3 r = Normalize(glm::cross(up, f));
    if (r == Vector3{0.0f}) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = Normalize(glm::cross(std::abs(f.y) < 0.9f ? Up : Forward, f));
    }
    // Already of unit length, this replaces the given up, which need not be perpendicular to
    // forward.
    Vector3 u = glm::cross(f, r);
    glm::mat3 basis{r, u, f};  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(basis));
}

int RoundToInt(float value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace Engine::Math
