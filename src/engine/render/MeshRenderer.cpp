#include "engine/render/MeshRenderer.h"

#include "engine/render/detail/EnabledSet.h"

namespace Engine {

namespace {

detail::EnabledSet<MeshRenderer>& EnabledRenderers() {
    static detail::EnabledSet<MeshRenderer> renderers;
    return renderers;
}

}  // namespace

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

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return EnabledRenderers().Items(); }

void MeshRenderer::OnEnable() { EnabledRenderers().Insert(this, _enabledSlot); }

void MeshRenderer::OnDisable() { EnabledRenderers().Erase(_enabledSlot); }

}  // namespace Engine
