/*
 * Keeps one endless tween that turns the object's transform, with its angles and duration authored
 * in content. Idle, walk and run requests all lead to PlayAnimation, which leaves a running spin
 * alone, so moving between those states causes no jerk; PlayExplode leads to StopAnimation.
 */
#include "presentation/VehicleRotorPresenter.h"

#include <algorithm>

#include "engine/content/ComponentDescription.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace Volley {

namespace {
// A spin of no length would loop for ever inside one tween update.
constexpr float MinRotateDuration = 0.01f;
}  // namespace

void VehicleRotorPresenter::Describe(Engine::ComponentDescription<VehicleRotorPresenter>& description) {
    description.Field("_rotation", &VehicleRotorPresenter::_rotation)
        .Range(-3600, 3600)
        .Field("_rotateDuration", &VehicleRotorPresenter::_rotateDuration)
        .Range(0.01, 3600);
}

void VehicleRotorPresenter::PlayExplode(ExplosionData data) {
    (void)data;
    StopAnimation();
}

void VehicleRotorPresenter::PlayAnimation() {
    if (_animation.IsActive()) {
        return;
    }
    // SetSpin takes a duration unchecked, so it is raised here: 0 becomes 0.01, while 0.3 stays.
    // Each restart jumps back to the start angles, which is invisible after a full 360 degrees but
    // would show after 90.
    _animation = Engine::Tweens::LocalEulerAngles(GetTransform(), _rotation,
                                                  std::max(_rotateDuration, MinRotateDuration))
                     .SetEase(Engine::Ease::Linear)
                     .SetLoops(-1, Engine::LoopType::Restart);
}

void VehicleRotorPresenter::StopAnimation() {
    _animation.Kill(false);
    _animation = {};
}

}  // namespace Volley
