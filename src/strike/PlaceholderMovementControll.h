#pragma once
// PLACEHOLDER for the strike controller: lets the battlefield live for a few
// seconds of game time, then decides the level, won or lost by the game's
// random source, and reports it. Replaced by the controller of the player's
// strikes and the fight.
#include <functional>

#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Volley {

class LevelResultService;

class PlaceholderMovementControll final : public Engine::Component, public Engine::IInjectable {
public:
    void Inject(Engine::Container& container) override;
    void StartControll(std::function<void()> callback);

    // Game seconds before the level is decided; 0 decides it on the next frame.
    static inline float SecondsToDecide = 4.0f;

private:
    LevelResultService* _levelResult = nullptr;
    std::function<void()> _gameFinishedCallback;
    Engine::CompositeDisposable _disposable;
};

}  // namespace Volley
