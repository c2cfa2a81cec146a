/*
 * Fills the button's result contents, then grows this component's own object from zero scale, and
 * passes on the clicks of the referenced button. The button must be set, by Setup or the described
 * field, before Clicked is called.
 */
#include "screens/WinscreenButtonUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "screens/ResultContentList.h"

namespace Volley {

void WinscreenButtonUI::Setup(Engine::Button& button, float showDuration) {
    _button = button;
    _showDuration = showDuration;
}

Engine::Tween WinscreenButtonUI::Show(bool isComplete) {
    ApplyContents(isComplete);
    Engine::Transform& transform = GetTransform();
    transform.SetLocalScale(Engine::Vector3(0.0f));
    // The goal is a fixed scale of one, not the scale found on entry, so an authored scale other
    // than one is not restored.
    return Engine::Tweens::Scale(transform, Engine::Vector3(1.0f), _showDuration);
}

void WinscreenButtonUI::ApplyContents(bool isComplete) {
    ApplyResultContents(_contents, isComplete);
}

const Engine::IObservable<Engine::Unit>& WinscreenButtonUI::Clicked() const {
    return _button->OnClick();
}

void WinscreenButtonUI::Describe(Engine::ComponentDescription<WinscreenButtonUI>& description) {
    description.Field("_button", &WinscreenButtonUI::_button)
        .Required()
        .Field("_showDuration", &WinscreenButtonUI::_showDuration);
    DescribeResultContents(description);
}

}  // namespace Volley
