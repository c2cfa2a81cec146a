#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class DirectionalLight;
}

namespace Volley {

// The game scene's sun: the default light from "game/game_scene.json",
// overridden field by field by the standing level's LevelLight. Applied
// every frame before drawing, so a level that gives way to one without a
// light of its own leaves the default behind.
class SceneSun final : public Engine::Component {
public:
    struct Light {
        Engine::Vector4 Colour{1.0f, 1.0f, 1.0f, 1.0f};
        float Intensity = 1.0f;
        Engine::Vector3 Rotation{50.0f, -30.0f, 0.0f};
        Engine::Vector4 Ambient{0.35f, 0.35f, 0.35f, 1.0f};
    };

    void SetDefaults(const Light& defaults) { _defaults = defaults; }
    // The defaults with the newest level light of the scene over them.
    Light Current() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Light _defaults;
    Engine::DirectionalLight* _light = nullptr;
};

}  // namespace Volley
