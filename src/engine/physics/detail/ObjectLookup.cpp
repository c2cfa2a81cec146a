/*
 * Leads from a Bullet object or a collider to the engine data behind it. The object's user index
 * tells which type its user pointer holds, so both must be set together; objects with another tag
 * give null.
 */
#include "engine/physics/detail/ObjectLookup.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyState.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ColliderState.h"

namespace Engine::detail {

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object == nullptr) {
        return nullptr;
    }
    switch (object->getUserIndex()) {
        case ColliderObject:
            return static_cast<Collider*>(object->getUserPointer());
        case BodyObject: {
            const BodyState& state = *static_cast<Rigidbody*>(object->getUserPointer())->State();
            if (state.Members.empty()) {
                return nullptr;
            }
            // An index outside the members, such as -1, falls back to the first one, as does a
            // body without a compound shape.
            bool isPart = state.Compound != nullptr && childIndex >= 0 &&
                          childIndex < static_cast<int>(state.Members.size());
            return state.Members[isPart ? childIndex : 0];
        }
        default:
            return nullptr;
    }
}

Vector3 ContactVelocity(const Collider& collider) {
    const ColliderState* state = collider.State();
    if (state == nullptr || state->Body == nullptr || state->Body->State() == nullptr) {
        return Vector3{0.0f};
    }
    const BodyState& body = *state->Body->State();
    // Contacts are read after the step, when the solver has already altered a dynamic body's
    // velocity.
    return state->Body->IsKinematic() ? FromBullet(body.Body->getLinearVelocity()) : body.VelocityBeforeStep;
}

}  // namespace Engine::detail
