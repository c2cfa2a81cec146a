/*
 * Runs the notice as one sequence of scale tweens on the text object, which ends by deactivating
 * the component's own object. Show keeps the handle of that sequence in _animation, so that the
 * next call can end it.
 */
#include "screens/FriendlyFireUI.h"

#include "engine/content/ComponentDescription.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Volley {

void FriendlyFireUI::SetDurations(float animationDuration, float showDuration) {
    _animationDuration = animationDuration;
    _showDuration = showDuration;
}

void FriendlyFireUI::SetText(Engine::GameObject& text) {
    _text = text;
}

void FriendlyFireUI::Show() {
    ++_timesShown;
    // The old sequence has to end first, or its closing callback would hide the notice in the
    // middle of the new showing.
    _animation.Kill();
    GetGameObject().SetActive(true);
    if (!_text) {
        return;
    }
    Engine::Transform& text = _text->GetTransform();
    // An interrupted showing can leave the text at some other scale.
    text.SetLocalScale(Engine::Vector3(0.0f));
    Engine::Sequence sequence = Engine::Tweens::Sequence(*this);
    // With the default durations this takes 0.25 + 1.5 + 0.25 = 2 seconds.
    sequence
        .Append(Engine::Tweens::Scale(text, Engine::Vector3(1.0f), _animationDuration)
                    .SetEase(Engine::Ease::OutBack))
        .AppendInterval(_showDuration)
        .Append(Engine::Tweens::Scale(text, Engine::Vector3(0.0f), _animationDuration))
        .AppendCallback([this] { GetGameObject().SetActive(false); });
    sequence.SetUpdate(true);
    _animation = sequence;
}

void FriendlyFireUI::Describe(Engine::ComponentDescription<FriendlyFireUI>& description) {
    description.Field("_animationDuration", &FriendlyFireUI::_animationDuration)
        .Field("_showDuration", &FriendlyFireUI::_showDuration)
        .Field("_text", &FriendlyFireUI::_text)
        .Required();
}

}  // namespace Volley
