#include "engine/render/MeshRenderer.h"

#include "engine/render/detail/EnabledSet.h"

namespace Engine {

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    return _material ? _material : Material::Default();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _ownsMaterial = false;
}

Material& MeshRenderer::GetMaterial() {
    if (!_ownsMaterial) {
        _material = std::make_shared<Material>(*SharedMaterial());
        _ownsMaterial = true;
    }
    return *_material;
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
