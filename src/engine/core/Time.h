#pragma once
// Time: the frame clock. Game time is scaled and capped; unscaled time never
// stops. All values in seconds. The application advances it once per frame.
#include <cstdint>

namespace Engine {

class EngineContext;

class Time {
public:
    static constexpr float DefaultFixedDelta = 0.02f;
    static constexpr float MaximumDelta = 1.0f / 3.0f;

    float Delta() const { return _delta; }
    float UnscaledDelta() const { return _unscaledDelta; }
    // Game time since start; stops while the time scale is 0.
    double GameTime() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    float FixedDelta() const { return _fixedDelta; }
    void SetFixedDelta(float delta) { _fixedDelta = delta; }
    int64_t FrameCount() const { return _frameCount; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Starts a new frame that lasted `unscaledDelta` real seconds.
    void Advance(float unscaledDelta);

    // Fixed steps owed to physics this frame; call until it returns false.
    bool ConsumeFixedStep();

private:
    float _delta = 0.0f;
    float _unscaledDelta = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    float _timeScale = 1.0f;
    float _fixedDelta = DefaultFixedDelta;
    double _fixedAccumulator = 0.0;
    int64_t _frameCount = 0;
    int _targetFrameRate = -1;
};

// The clock of `context`, read by what also runs without one (a component in
// a bare scene of a test): 0 when the context has no clock.
float DeltaOf(const EngineContext& context);
float UnscaledDeltaOf(const EngineContext& context);
double UnscaledTimeOf(const EngineContext& context);

}  // namespace Engine
