#pragma once
// Shows which army a unit fights for, in the colours of the power balance
// bar: the renderers it names (a helmet, a hatch) and a ring on the ground
// under the unit take the army's colour. The ring goes once the unit dies, so
// the dead are told apart from the living at a glance.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class MeshRenderer;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class UnitSideMarker final : public Engine::Component {
public:
    // The army's colour, given when the level starts the army.
    void SetSide(const Engine::Vector4& colour);
    void HideRing();

    static void Describe(Engine::ComponentDescription<UnitSideMarker>& description);

private:
    std::vector<Engine::MeshRenderer*> _renderers;
    Engine::MeshRenderer* _ring = nullptr;
};

}  // namespace Volley
