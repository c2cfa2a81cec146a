#pragma once
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

// The Fight / Fire button pair shown between strikes.
class FightStarterUI final : public Engine::Component {
public:
    void SetButtons(Engine::Button& fightButton, Engine::Button& fireButton);

    // One value per click of the Fight (Fire) button; the same stream on every read.
    const Engine::IObservable<Engine::Unit>& OnFight() const;
    const Engine::IObservable<Engine::Unit>& OnFire() const;

    // The buttons themselves, for players that tap them (nullptr before SetButtons).
    Engine::Button* FightButton() const { return _fightButton.Get(); }
    Engine::Button* FireButton() const { return _fireButton.Get(); }
    // Both buttons appear and disappear with this object.
    void Show() { GetGameObject().SetActive(true); }
    void Hide() { GetGameObject().SetActive(false); }

    static void Describe(Engine::ComponentDescription<FightStarterUI>& description);

private:
    Engine::Ref<Engine::Button> _fightButton;
    Engine::Ref<Engine::Button> _fireButton;
};

}  // namespace Volley
