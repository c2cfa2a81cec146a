#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class MeshRenderer;
}

namespace Volley {

// Marks the object that holds the battlefield's scenery.
class LevelEnvironment final : public Engine::Component {
public:
    // Sets "_Saturation" on every renderer below, each on its own material
    // instance, so levels built later keep their colours.
    void SetSaturation(float value);

private:
    std::vector<Engine::MeshRenderer*> _renderers;  // reused: the drain runs every frame
};

}  // namespace Volley
