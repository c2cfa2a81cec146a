#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class RenderEnvironment;
}

namespace Volley {

class Level;
class LevelBuilder;

// Keeps the distance fog off the battlefield: the fog of "game/game_scene.json"
// starts no nearer than the standing level's farthest unit as seen from its
// start camera, and still closes by the far clip. On a big level the enemy
// army stood halfway into the fog and read as grey ghosts.
class BattlefieldFog final : public Engine::Component {
public:
    struct Range {
        float Start = 40.0f;
        float End = 150.0f;
    };

    void SetDefaults(const Range& defaults) { _defaults = defaults; }
    void SetLevels(const LevelBuilder& levels) { _levels = &levels; }

    // The fog for a level whose farthest unit stands `reach` metres from its
    // start camera, under a far clip of `farClip` metres.
    static Range For(const Range& defaults, float reach, float farClip);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Range _defaults;
    const LevelBuilder* _levels = nullptr;
    Engine::RenderEnvironment* _environment = nullptr;
    // The level the fog was last fitted to: its units march, but the fog
    // keeps the distances the level opened with.
    Engine::Ref<Level> _fittedTo;
};

}  // namespace Volley
