#pragma once
// Reports each level's start and end, and the time played in it, to the
// analytics SDK. Play time is real time without pauses or focus losses, so
// slow motion does not shorten it.
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/FrameStreams.h"
#include "engine/rx/IDisposable.h"
#include "progress/GameStorage.h"

namespace Engine {
class Analytics;
}

namespace Volley {

class AnalyticService final : public Engine::IDisposable {
public:
    // Real seconds of play, pauses left out. A phone that sends a focus loss
    // and then a pause for one departure pauses the timer once: the timer is
    // paused while either signal holds.
    class GameTimer final : public Engine::IDisposable {
    public:
        // `streams` (and the clock it reads) outlives the timer.
        explicit GameTimer(const Engine::FrameStreams& streams);
        void Reset();
        float Duration() const;
        void Dispose() override { _composits.Dispose(); }

    private:
        void OnFocus(bool isFocus);
        void OnPause(bool isPause);
        void SetPaused(bool lostFocus, bool paused);
        float Now() const;

        const Engine::Time& _time;

        float _accumulator = 0.0f;
        float _last = 0.0f;
        bool _lostFocus = false;
        bool _paused = false;
        Engine::CompositeDisposable _composits;
    };

    // Start and finish at most once each, always in that order.
    class LevelAnalytic final : public Engine::IDisposable {
    public:
        LevelAnalytic(Engine::Analytics& analytics, const Engine::FrameStreams& streams)
            : _analytics(analytics), _gameTimer(streams) {}
        bool IsLevelStarted() const { return _isLevelStarted; }
        void StartLevel(int levelIndex);
        void FinishLevel(int levelIndex, bool isComplete);
        void Dispose() override { _gameTimer.Dispose(); }

    private:
        Engine::Analytics& _analytics;
        bool _isLevelStarted = false;
        GameTimer _gameTimer;
    };

    AnalyticService(GameStorage& storage, Engine::Analytics& analytics, const Engine::FrameStreams& streams)
        : _storage(storage), _analytic(analytics, streams) {}

    void StartLevel() { _analytic.StartLevel(_storage.LevelIndex.Value()); }
    void FinishLevel(bool isComplete) { _analytic.FinishLevel(_storage.LevelIndex.Value(), isComplete); }
    void Dispose() override { _analytic.Dispose(); }

private:
    GameStorage& _storage;
    LevelAnalytic _analytic;
};

}  // namespace Volley
