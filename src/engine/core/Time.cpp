/*
 * Turns each frame's duration into scaled and unscaled time, and stores scaled time that
 * ConsumeFixedStep then pays out one fixed step per call.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/EngineContext.h"

namespace Engine {

void Time::Advance(float unscaledDelta) {
    _unscaledDelta = std::max(0.0f, unscaledDelta);
    // Capped before scaling: a 2 s stall at scale 2 advances the game by 2/3 s.
    _delta = std::min(_unscaledDelta, MaximumDelta) * _timeScale;
    _time += _delta;
    _unscaledTime += _unscaledDelta;
    _fixedAccumulator += _delta;
    ++_frameCount;
}

bool Time::ConsumeFixedStep() {
    // A tiny tolerance keeps 0.02 s steps from slipping a frame through rounding.
    if (_fixedDelta <= 0.0f || _fixedAccumulator + 1e-7 < _fixedDelta) {
        return false;
    }
    // The remainder carries over: 0.05 s pays two 0.02 s steps and keeps 0.01 s.
    _fixedAccumulator -= _fixedDelta;
    return true;
}

float DeltaOf(const EngineContext& context) {
    const Time* time = context.Find<Time>();
    return time != nullptr ? time->Delta() : 0.0f;
}

float UnscaledDeltaOf(const EngineContext& context) {
    const Time* time = context.Find<Time>();
    return time != nullptr ? time->UnscaledDelta() : 0.0f;
}

double UnscaledTimeOf(const EngineContext& context) {
    const Time* time = context.Find<Time>();
    return time != nullptr ? time->UnscaledTime() : 0.0;
}

}  // namespace Engine
