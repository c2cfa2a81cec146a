/*
 * Scales the physics step from the value read at construction, so repeated shifts do not compound.
 */
#include "strike/TimeShifter.h"

#include "engine/core/Time.h"

namespace Volley {

TimeShifter::TimeShifter(Engine::Time& time) : _time(time), _startFixedDeltaTime(time.FixedDelta()) {}

void TimeShifter::ShiftTimeTo(float timeScale) {
    _time.SetTimeScale(timeScale);
    // Reads the scale back because the setter may have clamped it.
    _time.SetFixedDelta(_startFixedDeltaTime * _time.TimeScale());
}

void TimeShifter::ShiftTimeOnlyTo(float timeScale) {
    _time.SetTimeScale(timeScale);
}

}  // namespace Volley
