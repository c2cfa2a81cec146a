#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

// The win screen's backdrop: fades in from transparent to its authored alpha.
class WinscreenBackgroundUI final : public Engine::Component {
public:
    void Setup(Engine::Image& image, float showDuration);

    // Makes the backdrop transparent and returns the fade back to the alpha
    // it had when called.
    Engine::Tween Show();

    static void Describe(Engine::ComponentDescription<WinscreenBackgroundUI>& description);

private:
    Engine::Ref<Engine::Image> _image;
    float _showDuration = 0.3f;
};

}  // namespace Volley
