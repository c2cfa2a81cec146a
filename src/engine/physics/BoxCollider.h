#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    // Full edge lengths in the object's local space, metres.
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

    Vector3 ClosestPoint(const Vector3& point) const override;
    Bounds LocalBounds() const override;

private:
    bool BuildShape(detail::ColliderState& state, const Vector3& scale) const override;

    Vector3 _size{1.0f};
};

}  // namespace Engine
