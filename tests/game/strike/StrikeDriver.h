#pragma once
// Drives the strike controller the way a player does: through the Fight and
// Fire buttons of the fight starter and the scripted touch input.
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "levels/Level.h"
#include "levels/LevelUnits.h"
#include "screens/FightStarterUI.h"
#include "strike/MovementControll.h"
#include "units/MilitantUnit.h"

namespace StrikeTest {

// "Fight" or "Fire"; the click does nothing while the buttons are hidden.
inline void Click(Volley::MovementControll& strike, const std::string& button) {
    Engine::Transform* found = strike.FightStarter()->GetTransform().Find(button);
    if (found == nullptr) {
        throw std::logic_error("no button " + button);
    }
    found->GetGameObject().GetComponent<Engine::Button>()->Click();
}

inline void KillAll(Volley::LevelUnits& side) {
    side.GetAliveUnits().ForEach([](Volley::MilitantUnit& unit) { unit.LiveStatus().Dead(); });
}

// Runs frames until `done` holds, at most `frames`; true if it did.
inline bool RunUntil(Engine::Application& application, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) {
            return true;
        }
        application.RunFrame();
    }
    return done();
}

}  // namespace StrikeTest
