/*
 * Runs a one-shot countdown that writes a random result into the injected level result and then
 * calls the stored callback, so Inject must come before the countdown ends.
 */
#include "strike/PlaceholderMovementControll.h"

#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/rx/FrameStreams.h"
#include "flow/LevelResultService.h"

namespace Volley {

void PlaceholderMovementControll::Inject(Engine::Container& container) {
    _levelResult = &container.Resolve<LevelResultService>();
}

void PlaceholderMovementControll::StartControll(std::function<void()> callback) {
    _gameFinishedCallback = std::move(callback);
    // Drops a countdown still pending from an earlier call, so only the latest one reports.
    _disposable.Clear();
    Engine::Timer(SecondsToDecide)
        .Subscribe([this](const Engine::Unit&) {
            _levelResult->IsComplete = Engine::Random::Shared().Value() < 0.5f;
            _disposable.Clear();
            // A copy: the callback may start the next level, which stores a new one.
            auto finished = _gameFinishedCallback;
            finished();
        })
        .AddTo(_disposable);
}

}  // namespace Volley
