#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "screens/WinscreenData.h"

namespace Engine {
template <class T>
class ComponentDescription;
}

namespace Volley {

class WinscreenBackgroundUI;
class WinscreenButtonUI;
class WinscreenTitleUI;

// The screen that closes every level, won or lost: backdrop, title and button
// animate in together; the button closes it and hands control back.
// Its object starts inactive.
class WinscreenUI final : public Engine::Component {
public:
    void Setup(WinscreenBackgroundUI& background, WinscreenTitleUI& title, WinscreenButtonUI& button);

    // Shows the victory or the defeat variant; `callback` runs each time the
    // player closes the screen.
    void Show(WinscreenData data, std::function<void()> callback);
    // Ends the show animation at its end values, hides the screen and calls
    // the callback. Run by every click of the button.
    void Hide();

    // The running show animation (inactive once it ended or the screen closed).
    const Engine::Tween& Animation() const { return _animation; }

    static void Describe(Engine::ComponentDescription<WinscreenUI>& description);

protected:
    void Awake() override;

private:
    Engine::Ref<WinscreenBackgroundUI> _background;
    Engine::Ref<WinscreenTitleUI> _title;
    Engine::Ref<WinscreenButtonUI> _button;
    std::function<void()> _callback;
    Engine::Tween _animation;
};

}  // namespace Volley
