/*
 * Gives Bullet a ball built from the local radius and answers closest-point queries with the same
 * world radius, the local one times the largest scale axis, so that the two agree.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/detail/ColliderState.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
float LargestAxis(const Vector3& v) {
    return std::max({v.x, v.y, v.z});
}
}  // namespace

void SphereCollider::SetRadius(float radius) {
    Reshape([&] { _radius = std::max(radius, 0.0f); });
}

bool SphereCollider::BuildShape(detail::ColliderState& state, const Vector3& scale) const {
    // The floor keeps the shape above zero size; radius 0.5 at scale (1, 3, 2) gives 1.5.
    state.Shape = std::make_unique<btSphereShape>(std::max(_radius * LargestAxis(scale), 1e-4f));
    return true;
}

Bounds SphereCollider::LocalBounds() const {
    return {Center() - Vector3{_radius}, Center() + Vector3{_radius}};
}

Vector3 SphereCollider::ClosestPoint(const Vector3& point) const {
    return ClosestPointOfBall(point, GetTransform().TransformPoint(Center()),
                              _radius * LargestAxis(AbsoluteScale()));
}

}  // namespace Engine
