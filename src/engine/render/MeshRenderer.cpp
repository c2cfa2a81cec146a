/*
 * Picks the material a renderer draws with, copies it on first write access, and keeps enabled
 * renderers in one global set. _ownsMaterial tells whether _material is a private copy:
 * GetMaterial sets it and SetSharedMaterial clears it, so the next GetMaterial copies again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/PoolAllocator.h"
#include "engine/render/detail/EnabledSet.h"
#include "engine/scene/GameObject.h"

namespace Engine {

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    return _material ? _material : Material::Default();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _ownsMaterial = false;
}

Material& MeshRenderer::GetMaterial() {
    // A renderer without a material copies the default one here, which keeps the shared default
    // unwritten.
    if (!_ownsMaterial) {
        // Pooled: soldiers grey out in the middle of a fight, each renderer
        // taking its own copy then.
        _material = MakePooled<Material>(*SharedMaterial());
        _ownsMaterial = true;
    }
    return *_material;
}

void MeshRenderer::ReserveOwnMaterials(const GameObject& root) {
    // Counts renderers still without a copy: with five below the root and two owning theirs, room
    // for three is reserved.
    std::size_t shared = 0;
    root.ForEachComponentInChildren<MeshRenderer>(
        [&shared](const MeshRenderer& renderer) { shared += renderer.HasOwnMaterial() ? 0 : 1; }, true);
    ReservePooled<Material>(shared);
}

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() {
    return detail::EnabledSet<MeshRenderer>::Global().Items();
}

void MeshRenderer::OnEnable() {
    detail::EnabledSet<MeshRenderer>::Global().Insert(this, _enabledSlot);
}

void MeshRenderer::OnDisable() {
    detail::EnabledSet<MeshRenderer>::Global().Erase(_enabledSlot);
}

}  // namespace Engine
