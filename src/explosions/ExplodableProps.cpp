/*
 * Carries out what a blast does to the objects it reaches. Each Explode ends in the same Throw
 * helper, which pushes a Rigidbody away from the blast point. Explosive props also start a delayed
 * routine that feeds a new explosion back into the ExplosionService, which is how chains form.
 * Ragdolls first switch off what drives their pose and movement, then throw their bodies one by
 * one.
 */
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/di/Container.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "explosions/DynamicProps.h"
#include "explosions/ExplodeDynamicProps.h"
#include "explosions/ExplosionService.h"
#include "explosions/Ragdollable.h"

namespace Volley {

namespace {

// The lift is a separate argument because ragdolls pass their own UpwardsModifier in place of the
// one in the data.
void Throw(Engine::Rigidbody& body, const ExplosionData& data, float upwardsModifier) {
    body.AddExplosionForce(data.Force, data.Point, data.Radius, upwardsModifier);
}

}  // namespace

void DynamicProps::Explode(ExplosionData data) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        Throw(*body, data, data.UpwardsModifier);
    }
}

void ExplodeDynamicProps::Inject(Engine::Container& container) {
    _explosionService = container.TryResolve<ExplosionService>();
}

void ExplodeDynamicProps::Explode(ExplosionData data) {
    auto* body = GetComponent<Engine::Rigidbody>();
    if (body == nullptr) {
        return;
    }
    Throw(*body, data, data.UpwardsModifier);
    if (_isExploded) {
        return;
    }
    // Set when the fuse is lit, not when it burns down, so hits during the delay do not start
    // another routine.
    _isExploded = true;
    Engine::StartRoutine(*this, DelayExplode());
}

Engine::Routine ExplodeDynamicProps::DelayExplode() {
    co_await Engine::Seconds{_explosionDelay};
    ExpodeInternal();
}

void ExplodeDynamicProps::ExpodeInternal() {
    // Read only now, since the prop may have been thrown far from where it was first hit.
    _explosionData.Point = GetTransform().Position();
    // Our own colliders are still in reach, so this throws us once more;
    // IsExploded keeps it from lighting a second fuse.
    if (_explosionService != nullptr) {
        _explosionService->CreateExplosion(_explosionData);
    }
    GetGameObject().SetActive(false);
}

void Ragdollable::Explode(ExplosionData data) {
    // An agent or animator left enabled would keep driving the object against the physics.
    if (auto* agent = GetComponent<Engine::NavMeshAgent>()) {
        agent->SetEnabled(false);
    }
    if (auto* animator = GetComponentInChildren<Engine::Animator>()) {
        animator->SetEnabled(false);
    }
    std::vector<Engine::Rigidbody*> bodies;
    GetGameObject().GetComponentsInChildren(bodies);
    for (Engine::Rigidbody* body : bodies) {
        if (!body->IsActiveAndEnabled()) {
            continue;
        }
        // Forces do not move a kinematic body, so this has to precede the throw.
        body->SetKinematic(false);
        Throw(*body, data, UpwardsModifier);
    }
}

void Ragdollable::Stop(float seconds) {
    Engine::StartRoutine(*this, StopForSeconds(seconds));
}

Engine::Routine Ragdollable::StopForSeconds(float seconds) {
    Engine::SplineFollower* follower = GetComponent<Engine::SplineFollower>();
    if (follower == nullptr) {
        co_return;
    }
    // Pauses movement along the spline; the routine holds the follower across the wait and enables
    // it again afterwards.
    follower->SetEnabled(false);
    co_await Engine::Seconds{seconds};
    follower->SetEnabled(true);
}

}  // namespace Volley
