#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A capsule along one local axis. The height is the full length, caps
// included; a height below twice the radius gives a sphere. The radius scales
// with the larger of the two other axes of the object's scale.
class CapsuleCollider final : public Collider {
public:
    enum class Axis { X, Y, Z };

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Axis Direction() const { return _direction; }
    void SetDirection(Axis direction);

    Vector3 ClosestPoint(const Vector3& point) const override;
    Bounds LocalBounds() const override;

private:
    bool BuildShape(detail::ColliderState& state, const Vector3& scale) const override;
    // World-space end points of the inner segment and the world radius.
    void Segment(Vector3& a, Vector3& b, float& radius) const;

    float _radius = 0.5f;
    float _height = 2.0f;
    Axis _direction = Axis::Y;
};

}  // namespace Engine
