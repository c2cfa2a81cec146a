#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Volley {

// A cover screen that controls and animations can switch on and off.
class LevelLoaderUI final : public Engine::Component {
public:
    void Show() { GetGameObject().SetActive(true); }
    void Hide() { GetGameObject().SetActive(false); }
};

}  // namespace Volley
