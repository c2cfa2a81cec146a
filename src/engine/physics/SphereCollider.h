#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// Scaled by the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    Vector3 ClosestPoint(const Vector3& point) const override;
    Bounds LocalBounds() const override;

private:
    bool BuildShape(detail::ColliderState& state, const Vector3& scale) const override;

    float _radius = 0.5f;
};

}  // namespace Engine
