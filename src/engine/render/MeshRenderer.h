#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform.
// Renderers share materials until one is written through GetMaterial(),
// which gives this renderer its own copy on first access; changing one
// soldier's colour then leaves the others alone.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
        : _mesh(std::move(mesh)), _material(std::move(material)) {}

    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

    // The material drawn with (this renderer's own copy once it has one);
    // Material::Default() when none was given.
    const std::shared_ptr<Material>& SharedMaterial() const;
    // Replaces the material and forgets this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material, copied from the shared one on first access.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return _ownsMaterial; }

    // Whether the mesh goes into the shadow map when the frame has shadows
    // (it is lit and shadowed either way). Off for ground that faces the
    // light: the shadow pass draws only faces turned away from it, so such
    // a mesh would cost its whole triangle count there and cast nothing.
    bool CastsShadows() const { return _castsShadows; }
    void SetCastsShadows(bool casts) { _castsShadows = casts; }

    // Makes room for every renderer below `root` (inactive ones too) that has
    // no material of its own yet to take one later without touching the heap:
    // call it when a scene part is built, before its renderers are written in play.
    static void ReserveOwnMaterials(const GameObject& root);

    // Every renderer that is active and enabled, of every scene.
    static const std::vector<MeshRenderer*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    bool _castsShadows = true;
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);
};

}  // namespace Engine
