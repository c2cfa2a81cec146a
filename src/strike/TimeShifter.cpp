#include "strike/TimeShifter.h"

#include "engine/core/Time.h"

namespace Volley {

TimeShifter::TimeShifter() : _startFixedDeltaTime(Engine::Time::Current().FixedDelta()) {}

void TimeShifter::ShiftTimeTo(float timeScale) {
    Engine::Time& time = Engine::Time::Current();
    time.SetTimeScale(timeScale);
    time.SetFixedDelta(_startFixedDeltaTime * time.TimeScale());
}

void TimeShifter::ShiftTimeOnlyTo(float timeScale) {
    Engine::Time::Current().SetTimeScale(timeScale);
}

}  // namespace Volley
