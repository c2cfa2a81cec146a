/*
 * Runs the win screen from opening to closing: Show stores the callback, activates the object and
 * plays the three pieces together, and a button click leads to Hide.
 */
#include "screens/WinscreenUI.h"

#include "engine/content/ComponentDescription.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "screens/WinscreenBackgroundUI.h"
#include "screens/WinscreenButtonUI.h"
#include "screens/WinscreenTitleUI.h"

namespace Volley {

void WinscreenUI::Setup(WinscreenBackgroundUI& background, WinscreenTitleUI& title,
                        WinscreenButtonUI& button) {
    _background = background;
    _title = title;
    _button = button;
}

void WinscreenUI::Awake() {
    // The handler captures this, so the subscription is tied to the game object's lifetime.
    _button->Clicked().Subscribe([this](const Engine::Unit&) { Hide(); }).AddTo(GetGameObject());
}

void WinscreenUI::Show(WinscreenData data, std::function<void()> callback) {
    _callback = std::move(callback);
    GetGameObject().SetActive(true);
    _animation = Engine::Tweens::Sequence(*this)
                     .Append(_background->Show())
                     .Join(_title->Show(data.IsComplete))
                     .Join(_button->Show(data.IsComplete));
}

void WinscreenUI::Hide() {
    if (_animation.IsActive()) {
        // Finishing instead of merely stopping matters: the backdrop and the title take their
        // current alpha and position as the goal of the next Show.
        _animation.Kill(true);
    }
    _animation = {};
    GetGameObject().SetActive(false);
    // Runs last, when the screen is already inactive. The callback is kept, so another Hide calls
    // it again.
    if (_callback) {
        _callback();
    }
}

void WinscreenUI::Describe(Engine::ComponentDescription<WinscreenUI>& description) {
    description.Field("_background", &WinscreenUI::_background)
        .Required()
        .Field("_title", &WinscreenUI::_title)
        .Required()
        .Field("_button", &WinscreenUI::_button)
        .Required();
}

}  // namespace Volley
