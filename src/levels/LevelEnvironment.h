#pragma once
#include "engine/scene/Component.h"

namespace Volley {

// Marks the object that holds the battlefield's scenery.
class LevelEnvironment final : public Engine::Component {
public:
    // Sets "_Saturation" on every renderer below, each on its own material
    // instance, so levels built later keep their colours.
    // Runs every frame of a drain: it visits the renderers without a list.
    // The scene's fog follows (RenderSettings::FogDrain).
    void SetSaturation(float value);
};

}  // namespace Volley
