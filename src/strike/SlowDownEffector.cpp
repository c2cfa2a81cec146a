/*
 * Drives the current level's saturation and the time scale from tween values. StartSlowDown,
 * FinishSlowDown, Observe and Rewind all call Off first, so the end values of the earlier effect
 * land before the new ones are set. The level is looked up at every saturation change, so a curve
 * that outlasts its level carries on with whichever level is current.
 */
#include "strike/SlowDownEffector.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelEnvironment.h"
#include "strike/TimeShifter.h"

namespace Volley {

using Engine::Ease;
using Engine::Tweens::To;

void SlowDownEffector::Off() {
    // Completing an effect that already ended by itself changes nothing.
    _slowDownTween.Complete();
    _slowDownTween.Kill();
    _slowDownTween = Engine::Tween();
}

void SlowDownEffector::StartSlowDown() {
    Off();
    _slowDownTween = To(
                         _lifetime, [] { return 1.0f; }, [this](const float& value) { SetSaturation(value); },
                         DesaturatedValue, DesaturationSeconds)
                         .SetEase(Ease::OutCubic)
                         .SetUpdate(true);
}

void SlowDownEffector::FinishSlowDown() {
    // Must come first: completing a StartSlowDown curve sets the saturation to 0.1, which would
    // otherwise overwrite the full colour set below.
    Off();
    _timeShifter.ShiftTimeTo(1.0f);
    SetSaturation(1.0f);
}

Engine::Tween SlowDownEffector::Observe() {
    Off();
    auto drain = To(
                     _lifetime, [] { return 0.0f; },
                     [this](const float& value) {
                         float v = Engine::Math::Clamp01(value);
                         SetSaturation(1.0f - v);
                         // Runs from 0.25 at v = 0 through 0.175 at v = 0.5 to 0.1 at v = 1, where
                         // the restore curve picks up.
                         _timeShifter.ShiftTimeTo(0.25f + (0.1f - 0.25f) * v);
                     },
                     1.0f, 2.5f)
                     .SetEase(Ease::InOutQuad);
    auto restore = To(
                       _lifetime, [] { return 0.0f; },
                       [this](const float& value) {
                           float v = Engine::Math::Clamp01(value);
                           SetSaturation(v);
                           _timeShifter.ShiftTimeTo(0.1f + (1.0f - 0.1f) * v);
                       },
                       1.0f, 0.5f)
                       .SetEase(Ease::InOutQuad);
    Engine::Sequence sequence = Engine::Tweens::Sequence(_lifetime);
    sequence.Append(drain).AppendInterval(1.0f).Append(restore);
    // Without real time the curves would be stretched by the very time scale they set, tenfold at
    // 0.1.
    sequence.SetUpdate(true);
    _slowDownTween = sequence;
    return sequence;
}

void SlowDownEffector::Rewind() {
    Off();
    _timeShifter.ShiftTimeOnlyTo(FastTimeScale);
}

void SlowDownEffector::SetSaturation(float value) const {
    Level* level = _levelBuilder.CurrentLevel();
    LevelEnvironment* environment = level != nullptr ? level->GetLevelEnvironment() : nullptr;
    if (environment != nullptr) {
        environment->SetSaturation(value);
    }
}

}  // namespace Volley
