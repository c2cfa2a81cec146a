#pragma once
// Maths conventions of the engine: left-handed, y up, z forward, x right;
// metres, seconds, degrees for Euler angles (applied z, then x, then y).
// Vectors and quaternions are glm types; these helpers give them the
// behaviours game code relies on (zero-safe normalising, clamped
// interpolation, angles in 0..360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Math {

// The smallest positive float (a denormal), not a tolerance: "moved at all"
// tests compare against it, so any movement counts.
inline constexpr float SmallestPositive = 1.401298e-45f;
inline constexpr float NormalizeThreshold = 1e-5f;
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline const Vector3 Up{0.0f, 1.0f, 0.0f};
inline const Vector3 Forward{0.0f, 0.0f, 1.0f};
inline const Vector3 Right{1.0f, 0.0f, 0.0f};
inline const Quaternion Identity{1.0f, 0.0f, 0.0f, 0.0f};

// Length at or below 1e-5 gives the zero vector.
Vector3 Normalize(const Vector3& v);
Vector2 Normalize(const Vector2& v);
float Magnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);

// Unsigned angle in degrees; 0 when |a|·|b| < 1e-15.
float Angle(const Vector3& a, const Vector3& b);
// Angle with the sign of dot(axis, cross(a, b)); sign(0) is +1.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
float Sign(float value);

// t is clamped to 0..1.
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Clamp(float value, float min, float max);
float Clamp01(float value);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Rotation from Euler angles in degrees, applied z, then x, then y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3{x, y, z});
}
// Euler angles in degrees, each in 0..360 (a value just below zero, within
// 0.0057 degrees, stays slightly negative).
Vector3 EulerAngles(const Quaternion& q);
// EulerAngles(q).y, to the bit, without the other two angles' trigonometry.
float EulerYaw(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Identity for a zero forward vector.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
float Angle(const Quaternion& a, const Quaternion& b);

// Half to even, as the platform's rounding.
int RoundToInt(float value);

}  // namespace Math
}  // namespace Engine
