/*
 * Passes the bone transforms assigned by the content to a new InfantryPose, which the Animator is
 * then given to own.
 */
#include "presentation/InfantryFigure.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentDescription.h"
#include "engine/scene/GameObject.h"
#include "presentation/InfantryPose.h"

namespace Volley {

void InfantryFigure::Describe(Engine::ComponentDescription<InfantryFigure>& description) {
    description.Field("_torso", &InfantryFigure::_torso)
        .Field("_head", &InfantryFigure::_head)
        .Field("_leftArm", &InfantryFigure::_leftArm)
        .Field("_rightArm", &InfantryFigure::_rightArm)
        .Field("_leftLeg", &InfantryFigure::_leftLeg)
        .Field("_rightLeg", &InfantryFigure::_rightLeg);
}

void InfantryFigure::Awake() {
    if (Engine::Animator* animator = GetComponent<Engine::Animator>()) {
        // InfantryPose records the bones' local positions and rotations as rest on construction,
        // so they must still stand as authored here. The initialisers follow the order of Bones.
        animator->SetPose(std::make_unique<InfantryPose>(
            InfantryPose::Bones{_torso, _head, _leftArm, _rightArm, _leftLeg, _rightLeg}));
    }
}

}  // namespace Volley
