#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

// Marks walkable ground for the navigation mesh: a rectangle in the object's
// local x-z plane, centred on its origin, Size.x by Size.y local units, placed
// in the world by the object's transform (position, rotation, scale).
// Read once, when the mesh is built (NavMeshBuildInput::FromScene).
class NavMeshSurface final : public Component {
public:
    const Vector2& Size() const { return _size; }
    // The largest side that content may author, in local units (the mesh
    // builder also bounds the whole walkable area in the world).
    static constexpr float MaxSize = 500.0f;
    void SetSize(const Vector2& size) { _size = size; }
    // Area id, 0..NavMesh::MaxAreas - 1; agents' area masks select areas.
    int Area() const { return _area; }
    void SetArea(int area) { _area = area; }

private:
    Vector2 _size{10.0f, 10.0f};
    int _area = 0;
};

}  // namespace Engine
