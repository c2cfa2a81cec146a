/*
 * Models a capsule as an inner segment swept by a ball. The Bullet shape and the nearest-point
 * search share one scaling rule, so both see the same proportions for a given scale. The local
 * bounds ignore scale and work from the raw settings.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/detail/ColliderState.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

int AxisIndex(CapsuleCollider::Axis axis) {
    // Relies on X, Y, Z being declared in that order, since the result indexes vector components.
    return static_cast<int>(axis);
}

// Radius and half the length of the inner segment, scaled.
void ScaledSize(float radius, float height, int axis, const Vector3& scale, float& scaledRadius,
                float& halfSegment) {
    // For Y the other axes are Z and X. Radius 0.5, height 2 and scale (1, 3, 2) give radius 1 and
    // half segment 2 * 3 * 0.5 - 1 = 2.
    scaledRadius = std::max(radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]), 1e-4f);
    halfSegment = std::max(height * scale[axis] * 0.5f - scaledRadius, 0.0f);
}

}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    Reshape([&] { _radius = std::max(radius, 0.0f); });
}

void CapsuleCollider::SetHeight(float height) {
    Reshape([&] { _height = std::max(height, 0.0f); });
}

void CapsuleCollider::SetDirection(Axis direction) {
    Reshape([&] { _direction = direction; });
}

bool CapsuleCollider::BuildShape(detail::ColliderState& state, const Vector3& scale) const {
    float radius = 0.0f;
    float halfSegment = 0.0f;
    ScaledSize(_radius, _height, AxisIndex(_direction), scale, radius, halfSegment);
    switch (_direction) {
        case Axis::X:
            // Bullet's capsule height is the distance between the cap centres, without the caps,
            // hence twice the half segment.
            state.Shape = std::make_unique<btCapsuleShapeX>(radius, halfSegment * 2.0f);
            break;
        case Axis::Y:
            state.Shape = std::make_unique<btCapsuleShape>(radius, halfSegment * 2.0f);
            break;
        case Axis::Z:
            state.Shape = std::make_unique<btCapsuleShapeZ>(radius, halfSegment * 2.0f);
            break;
    }
    return true;
}

void CapsuleCollider::Segment(Vector3& a, Vector3& b, float& radius) const {
    const Transform& transform = GetTransform();
    float halfSegment = 0.0f;
    int axis = AxisIndex(_direction);
    ScaledSize(_radius, _height, axis, AbsoluteScale(), radius, halfSegment);
    Vector3 localAxis{0.0f};
    localAxis[axis] = 1.0f;
    Vector3 centre = transform.TransformPoint(Center());
    // The half segment is already scaled, so the axis is only rotated here.
    Vector3 along = transform.Rotation() * localAxis * halfSegment;
    a = centre - along;
    b = centre + along;
}

Bounds CapsuleCollider::LocalBounds() const {
    Vector3 half{_radius};
    half[AxisIndex(_direction)] = std::max(_height * 0.5f, _radius);
    return {Center() - half, Center() + half};
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& point) const {
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
    Segment(a, b, radius);
    Vector3 ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    // A capsule short enough to be a sphere has a zero-length segment; t then stays 0 instead of
    // dividing by zero. For a segment from (0, -0.5, 0) to (0, 0.5, 0) with radius 0.5, point (2,
    // 0, 0) gives t = 0.5 and the result (0.5, 0, 0).
    float t = lengthSquared > 0.0f ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return ClosestPointOfBall(point, a + ab * t, radius);
}

}  // namespace Engine
