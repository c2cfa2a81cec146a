#pragma once
#include "engine/core/Math.h"

namespace Engine {

// The result of sampling the navigation mesh.
struct NavMeshHit {
    // The nearest point on the mesh surface.
    Vector3 Position{0.0f};
    // From the sampled point to Position, in metres.
    float Distance = 0.0f;
    // Area id (0..NavMesh::MaxAreas - 1) of the polygon that holds Position.
    int Area = 0;
};

}  // namespace Engine
