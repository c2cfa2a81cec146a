#pragma once
#include "engine/core/Math.h"

namespace Engine {

class Camera;

// The light's view of a directional shadow map: an orthographic box along
// the light that holds the part of the camera's view nearer than a shadow
// distance, plus room towards the light for casters outside the view.
// The box is the slice's bounding sphere, so its size does not change as the
// camera turns, and it moves in whole texels, so shadow edges do not crawl
// while the camera flies.
struct ShadowFrustum {
    // World to the shadow map's clip space (x, y and depth in -1..1).
    Matrix4 ViewProjection{1.0f};
    // World metres covered by one texel of the map.
    float TexelSize = 0.0f;

    // `lightDirection` is the unit direction the light travels; `distance` is
    // how far along the view shadows reach; `casterMargin` how far behind the
    // slice (towards the light) casters still count.
    static ShadowFrustum Fit(const Camera& camera, const Vector3& lightDirection, float distance,
                             float casterMargin, int mapSize);
};

}  // namespace Engine
