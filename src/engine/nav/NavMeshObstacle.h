#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

// Cuts a box out of the walkable ground when the navigation mesh is built: a
// building, a wall, a parked tank. The box is Size local units, centred on
// Center in the object's local space, placed by the object's transform.
// Read once, when the mesh is built (NavMeshBuildInput::FromScene); moving it
// later does not change the mesh.
class NavMeshObstacle final : public Component {
public:
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center) { _center = center; }
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size) { _size = size; }

private:
    Vector3 _center{0.0f, 0.5f, 0.0f};
    Vector3 _size{1.0f};
};

}  // namespace Engine
