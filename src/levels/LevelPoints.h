#pragma once
#include "engine/scene/Component.h"

namespace Engine {
template <class T>
class ComponentDescription;
}

namespace Volley {

// The level's authored camera and spawn points.
class LevelPoints final : public Engine::Component {
public:
    // Where and facing which way each missile is spawned.
    Engine::Transform* MissileSpawn = nullptr;
    // Camera pose for watching the fight.
    Engine::Transform* FightCamera = nullptr;
    // Camera pose between strikes.
    Engine::Transform* StartCamera = nullptr;

    static void Describe(Engine::ComponentDescription<LevelPoints>& description);
};

}  // namespace Volley
