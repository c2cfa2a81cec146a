#pragma once
#include "engine/core/Math.h"

namespace Engine {

// The six planes of what a view-projection matrix keeps (clip x, y and depth
// in -1..1), for throwing out whole meshes before the GPU sees them: the
// software renderer transforms every vertex it is given on one thread, so a
// mesh outside the view costs as much there as one inside it.
class ViewVolume {
public:
    explicit ViewVolume(const Matrix4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes; a
    // sphere near a corner may pass though it misses the volume.
    bool Touches(const Vector3& centre, float radius) const;
    // The same for a sphere swept from `from` to `to` (a capsule): what a
    // caster's shadow may reach along the light.
    bool TouchesSwept(const Vector3& from, const Vector3& to, float radius) const;

    // This volume with its far plane moved to `depth` metres along `forward`
    // from `eye` (a view cut short where its shadows end).
    ViewVolume CutAt(const Vector3& eye, const Vector3& forward, float depth) const;

private:
    // Left, right, bottom, top, near, far.
    static constexpr int FarPlane = 5;
    // xyz: unit inward normal; w: offset, so that dot(n, p) + w >= 0 inside.
    Vector4 _planes[6];
};

}  // namespace Engine
