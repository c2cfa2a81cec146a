/*
 * Paints a unit's listed renderers and its optional ground ring in one army colour, and can later
 * hide the ring.
 */
#include "presentation/UnitSideMarker.h"

#include "engine/content/ComponentDescription.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Volley {

void UnitSideMarker::SetSide(const Engine::Vector4& colour) {
    for (Engine::MeshRenderer* renderer : _renderers) {
        renderer->GetMaterial().SetColor(Engine::Material::BaseColorId, Engine::Color::FromVector(colour));
    }
    // The ring is held apart from the list so that HideRing can reach it alone; a unit without one
    // skips both steps.
    if (_ring != nullptr) {
        _ring->GetMaterial().SetColor(Engine::Material::BaseColorId, Engine::Color::FromVector(colour));
    }
}

void UnitSideMarker::HideRing() {
    if (_ring != nullptr) {
        // Only the ring's object is switched off; the listed renderers are not touched here.
        _ring->GetGameObject().SetActive(false);
    }
}

void UnitSideMarker::Describe(Engine::ComponentDescription<UnitSideMarker>& description) {
    description.Field("_renderers", &UnitSideMarker::_renderers).Field("_ring", &UnitSideMarker::_ring);
}

}  // namespace Volley
