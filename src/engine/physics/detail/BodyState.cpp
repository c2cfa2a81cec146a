/*
 * Hands Bullet a body's pose: the object's pose with the centre-of-mass shift applied in its
 * rotated frame.
 */
#include "engine/physics/detail/BodyState.h"

#include "engine/physics/detail/BulletConvert.h"
#include "engine/scene/Transform.h"

namespace Engine::detail {

void TransformMotionState::getWorldTransform(btTransform& worldTransform) const {
    worldTransform = ToBullet(_transform.Position(), _transform.Rotation()) * _centerOfMass;
}

}  // namespace Engine::detail
