#pragma once
// The top-level loop of the game: load the stored progress once, then build a
// level, let the player play it, show the result, advance on a win, and build
// the next level, for ever.
#include <memory>

#include "engine/di/IInitializable.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "framework/IStateMachine.h"
#include "framework/IStateMachineTransitor.h"
#include "levels/LevelBuilder.h"
#include "strike/MovementControll.h"

namespace Volley {

class AnalyticService;
class ExplosionPresenterService;
class GameStorage;
class LevelResultService;
class LevelStorage;

class GameStateMachine final : public Engine::IInjectable,
                               public Engine::IInitializable,
                               public Engine::IDisposable {
public:
    enum class State { Init = 0, Loadlevel = 1, MainMenu = 2, Game = 3, Result = 4 };
    using Transitor = Gantry::IStateMachineTransitor<State>;

    void Inject(Engine::Container& container) override;
    void Initialize() override;
    void Dispose() override;

    // Empty until initialisation has finished.
    const Gantry::IStateMachine<State>* StateMachine() const { return _stateMachine.get(); }

private:
    void InitState(Transitor& stateMachine, Engine::CompositeDisposable& composite);
    void LoadLevelState(Transitor& stateMachine, Engine::CompositeDisposable& composite);
    void MainMenuState(Transitor& stateMachine, Engine::CompositeDisposable& composite);
    void GameState(Transitor& stateMachine, Engine::CompositeDisposable& composite);
    void ResultState(Transitor& stateMachine, Engine::CompositeDisposable& composite);

    std::shared_ptr<Gantry::IStateMachine<State>> _stateMachine;
    GameStorage* _gameStorage = nullptr;
    LevelBuilder* _levelBuilder = nullptr;
    ExplosionPresenterService* _explosionPresenter = nullptr;
    MovementControll* _gameControll = nullptr;
    LevelResultService* _levelResult = nullptr;
    LevelStorage* _levelStorage = nullptr;
    AnalyticService* _analytic = nullptr;
};

const char* ToString(GameStateMachine::State state);

}  // namespace Volley
