/*
 * Measures play between a level's start and finish by adding up running stretches of the unscaled
 * clock, and sends the result as analytics events. Focus and pause signals both end in SetPaused,
 * which closes a stretch when play stops and opens one when it resumes.
 */
#include "flow/AnalyticService.h"

#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/core/Time.h"
#include "engine/rx/FrameStreams.h"

namespace Volley {

AnalyticService::GameTimer::GameTimer(const Engine::FrameStreams& streams) : _time(streams.GetTime()) {
    streams.ApplicationFocus().Subscribe([this](const bool& isFocus) { OnFocus(isFocus); }).AddTo(_composits);
    streams.ApplicationPause().Subscribe([this](const bool& isPause) { OnPause(isPause); }).AddTo(_composits);
}

float AnalyticService::GameTimer::Now() const {
    return static_cast<float>(_time.UnscaledTime());
}

void AnalyticService::GameTimer::Reset() {
    _accumulator = 0.0f;
    _last = Now();
}

float AnalyticService::GameTimer::Duration() const {
    bool stopped = _lostFocus || _paused;
    return _accumulator + (stopped ? 0.0f : Now() - _last);
}

void AnalyticService::GameTimer::OnFocus(bool isFocus) {
    SetPaused(!isFocus, _paused);
}

void AnalyticService::GameTimer::OnPause(bool isPause) {
    SetPaused(_lostFocus, isPause);
}

// Only a change of the combined state touches the clock. With _last at 4, a focus loss at 10 banks
// 6 seconds and a pause at 11 adds nothing; once both have cleared at 30 counting resumes, so
// Duration at 35 gives 11.
void AnalyticService::GameTimer::SetPaused(bool lostFocus, bool paused) {
    bool wasStopped = _lostFocus || _paused;
    bool stopped = lostFocus || paused;
    _lostFocus = lostFocus;
    _paused = paused;
    if (stopped && !wasStopped) {
        _accumulator += Now() - _last;
    } else if (!stopped && wasStopped) {
        _last = Now();
    }
}

void AnalyticService::LevelAnalytic::StartLevel(int levelIndex) {
    if (_isLevelStarted) {
        return;
    }
    _isLevelStarted = true;
    _analytics.ProgressionEvent(Engine::ProgressionStatus::Start, "Level " + std::to_string(levelIndex), 0);
    // The stop flags survive the reset, so a level started while paused counts from the resume.
    _gameTimer.Reset();
}

// The index must still be the one given to StartLevel, or the two progression events name
// different levels.
void AnalyticService::LevelAnalytic::FinishLevel(int levelIndex, bool isComplete) {
    if (!_isLevelStarted) {
        return;
    }
    _isLevelStarted = false;
    float duration = _gameTimer.Duration();
    _analytics.DesignEvent("Levels:Duration:" + std::to_string(levelIndex), duration);
    _analytics.ProgressionEvent(
        isComplete ? Engine::ProgressionStatus::Complete : Engine::ProgressionStatus::Fail,
        "Level " + std::to_string(levelIndex), 0);
}

}  // namespace Volley
