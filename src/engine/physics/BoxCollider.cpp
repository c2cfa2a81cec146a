/*
 * Turns an edge length setting into a Bullet box, and answers bounds and nearest-point questions
 * from the settings and transform alone, with no world needed.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ColliderState.h"
#include "engine/scene/Transform.h"

namespace Engine {

void BoxCollider::SetSize(const Vector3& size) {
    Reshape([&] { _size = glm::abs(size); });
}

bool BoxCollider::BuildShape(detail::ColliderState& state, const Vector3& scale) const {
    // The floor keeps a flat or zero-scaled box from having no thickness. Size 1 at scale 2 gives
    // a half extent of 1.
    Vector3 half = glm::max(_size * scale * 0.5f, Vector3{1e-4f});
    auto box = std::make_unique<btBoxShape>(detail::ToBullet(half));
    // Bullet keeps the margin inside the box; a thin box gets a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.02 caps the margin at 0.01.
    if (box->getMargin() > smallest * 0.5f) {
        box->setMargin(smallest * 0.5f);
    }
    state.Shape = std::move(box);
    return true;
}

Bounds BoxCollider::LocalBounds() const {
    return {Center() - _size * 0.5f, Center() + _size * 0.5f};
}

Vector3 BoxCollider::ClosestPoint(const Vector3& point) const {
    const Transform& transform = GetTransform();
    Vector3 half = _size * AbsoluteScale() * 0.5f;
    Vector3 centre = transform.TransformPoint(Center());
    Quaternion rotation = transform.Rotation();
    Vector3 local = glm::inverse(rotation) * (point - centre);
    // Scale is already in `half`, so only rotation was undone. With half extents of 1, local (3,
    // 0.5, 0) clamps to (1, 0.5, 0).
    Vector3 clamped = glm::clamp(local, -half, half);
    if (clamped == local) {
        return point;
    }
    return centre + rotation * clamped;
}

}  // namespace Engine
