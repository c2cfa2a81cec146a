/*
 * Hands out the click streams of two buttons, which come from content or from SetButtons. Both
 * getters go through ClicksOf, which checks that the button is there before using it.
 */
#include "screens/FightStarterUI.h"

#include <stdexcept>

#include "engine/content/ComponentDescription.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace Volley {

void FightStarterUI::SetButtons(Engine::Button& fightButton, Engine::Button& fireButton) {
    _fightButton = fightButton;
    _fireButton = fireButton;
}

namespace {

// The buttons must be in place before a stream is read: an empty reference throws, with `which`
// naming the button in the message.
const Engine::IObservable<Engine::Unit>& ClicksOf(const Engine::Ref<Engine::Button>& button,
                                                  const char* which) {
    if (!button) {
        throw std::logic_error(std::string("FightStarterUI has no ") + which + " button");
    }
    return button->OnClick();
}

}  // namespace

// The button's own click stream is the cached stream: it lives with the button.
const Engine::IObservable<Engine::Unit>& FightStarterUI::OnFight() const {
    return ClicksOf(_fightButton, "Fight");
}
const Engine::IObservable<Engine::Unit>& FightStarterUI::OnFire() const {
    return ClicksOf(_fireButton, "Fire");
}

void FightStarterUI::Describe(Engine::ComponentDescription<FightStarterUI>& description) {
    // Without these marks a missing button would go unnoticed until OnFight or OnFire is first
    // called.
    description.Field("_fightButton", &FightStarterUI::_fightButton)
        .Required()
        .Field("_fireButton", &FightStarterUI::_fireButton)
        .Required();
}

}  // namespace Volley
