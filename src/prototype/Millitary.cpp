/*
 * Moves a unit with its navigation agent and runs its waits as routines. SetTarget sends the agent
 * off and starts WaitArrival, which polls the distance and then publishes on _onPoint; Stop starts
 * StopForSeconds, which switches the spline follower off and later on. Both routines carry the
 * value _routineGeneration had when they were started and compare it on waking, so raising the
 * counter cancels them without a handle to each.
 */
#include "prototype/Millitary.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "presentation/BodyParts.h"

namespace Volley {

// An empty reference is looked up again on each call, so an agent added later is still found.
Engine::NavMeshAgent* Millitary::Agent() {
    if (!_agent) {
        _agent = GetComponent<Engine::NavMeshAgent>();
    }
    return _agent.Get();
}

Engine::Animator* Millitary::AnimationController() {
    if (!_animationController) {
        _animationController = GetComponentInChildren<Engine::Animator>(true);
    }
    return _animationController.Get();
}

void Millitary::SetTarget(const Engine::Vector3& point, bool isRunAway) {
    Engine::NavMeshAgent* agent = Agent();
    if (agent == nullptr) {
        throw std::logic_error("Millitary '" + GetGameObject().Name() + "' has no NavMeshAgent");
    }
    agent->SetDestination(point);
    if (Engine::Animator* animator = AnimationController()) {
        animator->SetFloat(SpeedParameter, 0.5f);
        animator->SetInteger(AnimationParameter, 0);
    }
    if (isRunAway) {
        ++_routineGeneration;
        return;
    }
    // Adds a wait without ending older ones, so two calls before an arrival publish twice.
    Engine::StartRoutine(*this, WaitArrival(_routineGeneration));
}

Engine::Routine Millitary::WaitArrival(unsigned generation) {
    // Watches the agent's destination as it is now, not as it was when the
    // wait began: every pending wait ends at the latest target.
    co_await Engine::Until{[this, generation] {
        // Ends an outdated wait at once; the same test after the await tells this case from a real
        // arrival.
        if (generation != _routineGeneration) {
            return true;
        }
        Engine::NavMeshAgent* agent = Agent();
        // The comparison is strict: with a radius of 0.5, a unit 0.4 away has arrived and one
        // exactly 0.5 away has not.
        return agent != nullptr &&
               Engine::Math::Distance(GetTransform().Position(), agent->Destination()) < agent->Radius();
    }};
    if (generation != _routineGeneration) {
        co_return;
    }
    if (Engine::Animator* animator = AnimationController()) {
        animator->SetFloat(SpeedParameter, 0.0f);
        animator->SetInteger(AnimationParameter, Engine::Random::Shared().Range(0, 10));
    }
    // Published last, because a subscriber may call SetTarget from inside this call, and the idle
    // parameters above must not overwrite the walking ones it sets.
    _onPoint.OnNext(this);
}

void Millitary::Stop(float seconds) {
    Engine::StartRoutine(*this, StopForSeconds(seconds, _routineGeneration));
}

Engine::Routine Millitary::StopForSeconds(float seconds, unsigned generation) {
    Engine::SplineFollower* follower = GetComponent<Engine::SplineFollower>();
    if (follower == nullptr) {
        co_return;
    }
    follower->SetEnabled(false);
    co_await Engine::Seconds{seconds};
    // After a run-away during the pause the follower stays off.
    if (generation == _routineGeneration) {
        follower->SetEnabled(true);
    }
}

void Millitary::Explode(ExplosionData data) {
    if (Engine::NavMeshAgent* agent = Agent()) {
        agent->SetEnabled(false);
    }
    if (Engine::Animator* animator = AnimationController()) {
        animator->SetEnabled(false);
    }
    if (auto* follower = GetComponent<Engine::SplineFollower>()) {
        follower->SetEnabled(false);
    }
    BodyParts::Throw(GetGameObject(), data);
    _isAlive = false;
}

}  // namespace Volley
