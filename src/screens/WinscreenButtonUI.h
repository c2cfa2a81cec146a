#pragma once
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Button;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class IResultContent;

// The win screen's only control: pops in from zero scale with the victory or
// defeat pictures and texts.
class WinscreenButtonUI final : public Engine::Component {
public:
    void Setup(Engine::Button& button, float showDuration);
    void SetContents(std::vector<IResultContent*> contents) { _contents = std::move(contents); }

    // Applies the contents, shrinks this object to nothing and returns its
    // growth to full size.
    Engine::Tween Show(bool isComplete);
    void ApplyContents(bool isComplete);

    // One value per click of the button; the button's own stream, so it lives
    // with the button.
    const Engine::IObservable<Engine::Unit>& Clicked() const;

    static void Describe(Engine::ComponentDescription<WinscreenButtonUI>& description);

private:
    Engine::Ref<Engine::Button> _button;
    float _showDuration = 0.4f;
    std::vector<IResultContent*> _contents;
};

}  // namespace Volley
