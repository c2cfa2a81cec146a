#pragma once
// PLACEHOLDER for the strike controller: decides the level on the first frame
// after it was started, won or lost by the game's random source, and reports
// it. Replaced by the controller of the player's strikes and the fight.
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

private:
    LevelResultService* _levelResult = nullptr;
    std::function<void()> _gameFinishedCallback;
    Engine::CompositeDisposable _disposable;
};

}  // namespace Volley
