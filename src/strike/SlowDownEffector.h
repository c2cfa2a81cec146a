#pragma once
// The strike's mood dials: the battlefield's colour saturation and the time
// scale. At most one effect runs at a time; starting one completes the one
// before (its end values are applied at once). Every curve runs in real time.
#include "engine/scene/Lifetime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Volley {

class LevelBuilder;
class TimeShifter;

class SlowDownEffector final {
public:
    static constexpr float DesaturatedValue = 0.1f;
    static constexpr float DesaturationSeconds = 0.5f;
    static constexpr float FastTimeScale = 10.0f;

    // `tweens` runs the effect's curves.
    SlowDownEffector(TimeShifter& timeShifter, LevelBuilder& levelBuilder, Engine::TweenManager& tweens)
        : _timeShifter(timeShifter), _levelBuilder(levelBuilder), _lifetime(tweens) {}
    SlowDownEffector(const SlowDownEffector&) = delete;
    SlowDownEffector& operator=(const SlowDownEffector&) = delete;

    // Completes the running effect, if any, and forgets it.
    void Off();
    // Drains the colour to 0.1 over half a second; time runs on.
    void StartSlowDown();
    // Normal time and full colour.
    void FinishSlowDown();
    // Four seconds: time falls from 0.25 to 0.1 while the colour drains,
    // holds a second, then both come back. The caller attaches its completion.
    Engine::Tween Observe();
    // Ten times normal speed; the physics step stays, so physics runs ten
    // times as often per real second.
    void Rewind();

private:
    // On the current level's scenery; nothing when there is none.
    void SetSaturation(float value) const;

    TimeShifter& _timeShifter;
    LevelBuilder& _levelBuilder;
    Engine::Tween _slowDownTween;
    // Owns the effect's tweens, whose setters reach into this service: a
    // curve still running when the service goes dies with it.
    Engine::Lifetime _lifetime;
};

}  // namespace Volley
