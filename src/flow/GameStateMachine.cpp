/*
 * Runs the game as a chain of states in which each handler does its work and then names its
 * successor through EnterTo. Init comes once; after it Loadlevel, MainMenu, Game and Result form a
 * ring. Game and Result leave the step onward to a callback, while the others take it directly.
 * Inject must come before Initialize, since the first handlers run inside Initialize and use the
 * resolved services.
 */
#include "flow/GameStateMachine.h"

#include "engine/di/Container.h"
#include "explosions/ExplosionPresenterService.h"
#include "flow/AnalyticService.h"
#include "framework/DelegateStateMachine.h"
#include "levels/LevelBuilder.h"
#include "progress/GameStorage.h"
#include "progress/LevelResultService.h"
#include "progress/LevelStorage.h"
#include "strike/MovementControll.h"

namespace Volley {

const char* ToString(GameStateMachine::State state) {
    switch (state) {
        case GameStateMachine::State::Init:
            return "Init";
        case GameStateMachine::State::Loadlevel:
            return "Loadlevel";
        case GameStateMachine::State::MainMenu:
            return "MainMenu";
        case GameStateMachine::State::Game:
            return "Game";
        case GameStateMachine::State::Result:
            return "Result";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "";
}

void GameStateMachine::Inject(Engine::Container& container) {
    _gameStorage = &container.Resolve<GameStorage>();
    _levelBuilder = &container.Resolve<LevelBuilder>();
    _explosionPresenter = &container.Resolve<ExplosionPresenterService>();
    _gameControll = &container.Resolve<MovementControll>();
    _levelResult = &container.Resolve<LevelResultService>();
    _levelStorage = &container.Resolve<LevelStorage>();
    _analytic = &container.Resolve<AnalyticService>();
}

void GameStateMachine::Initialize() {
    using Machine = Gantry::DelegateStateMachine<State>;
    // Wraps a member function pointer in a callable for Bind. It captures this, so the object must
    // outlive any call the machine makes to it.
    auto bind = [this](auto state) {
        return [this, state](Transitor& stateMachine, Engine::CompositeDisposable& composite) {
            (this->*state)(stateMachine, composite);
        };
    };
    // The first four states chain synchronously, so the machine is stored
    // only once Game has handed control to the strike controller.
    _stateMachine = Machine::Create()
                        ->Bind(State::Init, bind(&GameStateMachine::InitState))
                        ->Bind(State::Loadlevel, bind(&GameStateMachine::LoadLevelState))
                        ->Bind(State::MainMenu, bind(&GameStateMachine::MainMenuState))
                        ->Bind(State::Game, bind(&GameStateMachine::GameState))
                        ->Bind(State::Result, bind(&GameStateMachine::ResultState))
                        ->StartFrom(State::Init);
}

void GameStateMachine::Dispose() {
    // The pointer is null until Initialize has run to its end.
    if (_stateMachine) {
        _stateMachine->Dispose();
    }
}

void GameStateMachine::InitState(Transitor& stateMachine, Engine::CompositeDisposable&) {
    _gameStorage->Load();
    stateMachine.EnterTo(State::Loadlevel);
}

void GameStateMachine::LoadLevelState(Transitor& stateMachine, Engine::CompositeDisposable&) {
    // The build comes first because the next two lines dereference CurrentLevel. The effects get
    // their new parent before Startup, so blasts during or after it already belong to this level.
    _levelBuilder->BuildLevel();
    _explosionPresenter->SetEffectsParent(&_levelBuilder->CurrentLevel()->GetGameObject());
    _levelBuilder->CurrentLevel()->Startup();
    stateMachine.EnterTo(State::MainMenu);
}

void GameStateMachine::MainMenuState(Transitor& stateMachine, Engine::CompositeDisposable&) {
    stateMachine.EnterTo(State::Game);
}

void GameStateMachine::GameState(Transitor& stateMachine, Engine::CompositeDisposable&) {
    _analytic->StartLevel();
    _gameControll->StartControll([this, &stateMachine] {
        // IsComplete is read when the callback runs, not when it is handed over. The transitor is
        // captured by reference and must still exist then.
        _analytic->FinishLevel(_levelResult->IsComplete);
        stateMachine.EnterTo(State::Result);
    });
}

void GameStateMachine::ResultState(Transitor& stateMachine, Engine::CompositeDisposable&) {
    _levelResult->ShowWinscreen([this, &stateMachine] {
        // After a win the storage steps on before Loadlevel is entered, so the next build follows
        // the step; after a loss no step is made.
        if (_levelResult->IsComplete) {
            _levelStorage->ToNextLevel();
        }
        stateMachine.EnterTo(State::Loadlevel);
    });
}

}  // namespace Volley
