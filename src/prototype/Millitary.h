#pragma once
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "explosions/IExplodeInteractable.h"

namespace Engine {
class Animator;
class NavMeshAgent;
}  // namespace Engine

namespace Volley {

// A unit of the prototype army: walks to targets on its navigation agent,
// reports each arrival, and goes limp when a blast reaches it. Needs a
// NavMeshAgent on its own object; an Animator on it or below is optional.
class Millitary final : public Engine::Component, public IExplodeInteractable {
public:
    // Animator parameters.
    static constexpr const char* SpeedParameter = "Speed_f";
    static constexpr const char* AnimationParameter = "Animation_int";

    // Walks to `point`. A walk reports its arrival through OnPoint once the
    // unit is nearer its agent's current destination than the agent's
    // radius. Running away drops every pending arrival and pause instead and
    // reports nothing.
    void SetTarget(const Engine::Vector3& point, bool isRunAway);
    // Pauses the object's SplineFollower for `seconds` of game time.
    void Stop(float seconds);
    // Stops the agent, animation and spline follower and throws every body
    // of the unit; the unit is dead from then on. Each blast throws again.
    void Explode(ExplosionData data) override;

    int Cost() const { return _cost; }
    void SetCost(int cost) { _cost = cost; }
    bool IsAlive() const { return _isAlive; }
    const Engine::IObservable<Millitary*>& OnPoint() const { return _onPoint; }
    // Looked up on first use; null when the unit has none.
    Engine::NavMeshAgent* Agent();
    Engine::Animator* AnimationController();

private:
    Engine::Routine WaitArrival(unsigned generation);
    Engine::Routine StopForSeconds(float seconds, unsigned generation);

    int _cost = 0;
    Engine::Ref<Engine::NavMeshAgent> _agent;
    Engine::Ref<Engine::Animator> _animationController;
    Engine::Subject<Millitary*> _onPoint;
    bool _isAlive = true;
    // Running away bumps it: routines started under an older one end at
    // their next wake-up without doing anything.
    unsigned _routineGeneration = 0;
};

}  // namespace Volley
