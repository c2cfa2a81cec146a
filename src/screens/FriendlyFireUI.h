#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class GameObject;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

// The notice that the player's own missile killed one of the player's units:
// pops in, stays, pops out, in real time (it shows during slow motion).
class FriendlyFireUI final : public Engine::Component {
public:
    // Seconds of the pop-in and of the pop-out; seconds at full size.
    void SetDurations(float animationDuration, float showDuration);
    // The object that is scaled.
    void SetText(Engine::GameObject& text);
    float AnimationDuration() const { return _animationDuration; }
    float ShowDuration() const { return _showDuration; }

    // Restarts the notice from zero scale; it hides itself
    // 2 × AnimationDuration + ShowDuration real seconds later.
    void Show();
    // How often the notice was raised since the object was made.
    int TimesShown() const { return _timesShown; }

    static void Describe(Engine::ComponentDescription<FriendlyFireUI>& description);

private:
    float _animationDuration = 0.25f;
    float _showDuration = 1.5f;
    Engine::Ref<Engine::GameObject> _text;
    Engine::Tween _animation;
    int _timesShown = 0;
};

}  // namespace Volley
