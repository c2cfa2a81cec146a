#pragma once
// units: the fighting units of both armies and their squads.
//
// MilitantUnit decides what a unit's body does; its presenter shows it. Three
// nested state machines carry the behaviour, each state owning what it starts:
//
//   life:       Alive ──IsDead──▶ Dead
//   behaviour:  (inside Alive) Patrol ──missile near──▶ Panic ──PanicDuration──▶ Patrol
//                              Patrol ──IsFighting──▶ Fight
//   patrol:     (inside Patrol) Walking ──on point──▶ Wait ──off point──▶ Walking
//
// The squad (UnitsSquad) only writes each unit's patrol waypoint; the unit
// walks there, turns to the slot's facing and waits. Death comes through the
// live status (explosions, the fight phase) and disposes every inner machine.
// The unit owns its live status, patrol and fighter for its whole life.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/di/IInjectable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "explosions/IExplodeInteractable.h"
#include "framework/IStateMachine.h"
#include "framework/IStateMachineTransitor.h"
#include "units/UnitFighter.h"
#include "units/UnitLiveStatus.h"
#include "units/UnitPatrol.h"

namespace Engine {
class NavMeshAgent;
}

namespace Volley {

class BaseMilitantPresenter;
class UnitConfig;
class UnitsPanicService;

class MilitantUnit : public Engine::Component, public Engine::IInjectable, public IExplodeInteractable {
public:
    enum class State : int { Alive = 0, Dead = 1, Patrol = 2, Wait = 3, Panic = 4, Walking = 5, Fight = 6 };

    MilitantUnit() = default;
    ~MilitantUnit() override = default;

    void Inject(Engine::Container& container) override;

    const UnitConfig& Config() const { return *_config; }
    void SetConfig(const UnitConfig* config) { _config = config; }

    // Found on the unit's own object on first use.
    BaseMilitantPresenter& Presenter() const;
    Engine::NavMeshAgent& Agent() const;
    float Radius() const;
    // The mesh areas the unit may walk; positions snapped for it use these.
    int AreaMask() const;

    UnitLiveStatus& LiveStatus() { return _liveStatus; }
    UnitPatrol& Patrol() { return _patrol; }
    UnitFighter& Fighter() { return _fighter; }
    const Engine::IReadOnlyReactiveProperty<bool>& IsDead() const { return _liveStatus.IsDead(); }

    // Starts the machines; once per unit, by its squad, before the squad's own.
    void StartBehaviour();
    void Explode(ExplosionData data) override { _liveStatus.Explode(data); }
    void Dead() { _liveStatus.Dead(); }

    // The state last entered by each machine (the key's default before it started).
    State LifeState() const;
    State BehaviourState() const;
    State PatrolState() const;

protected:
    void OnDestroy() override;

private:
    using Transitor = Gantry::IStateMachineTransitor<State>;
    using Machine = std::shared_ptr<Gantry::IStateMachine<State>>;

    void AliveState(Transitor& machine, Engine::CompositeDisposable& composite);
    void DeadState();
    void PatrolBehaviourState(Transitor& machine, Engine::CompositeDisposable& composite);
    void WalkingState(Transitor& machine, Engine::CompositeDisposable& composite);
    void WaitState(Transitor& machine, Engine::CompositeDisposable& composite);
    void PanicState(Transitor& machine, Engine::CompositeDisposable& composite);
    void FightState(Engine::CompositeDisposable& composite);
    void CheckStuck();
    // How close a walking unit has come to its current waypoint, and since when.
    struct Progress {
        Engine::Vector3 Target{0.0f};
        float Closest = 0.0f;
        double Since = 0.0;
    };
    // Metres a unit must gain on its waypoint to count as getting there, and
    // the game seconds without such a gain after which it settles.
    static constexpr float WalledInProgress = 0.25f;
    static constexpr double WalledInSeconds = 3.0;
    void CheckWalledIn(Progress& progress);

    const UnitConfig* _config = nullptr;
    UnitsPanicService* _panicService = nullptr;
    // Look-up caches.
    mutable BaseMilitantPresenter* _presenter = nullptr;
    mutable Engine::Ref<Engine::NavMeshAgent> _agent;
    UnitLiveStatus _liveStatus;
    UnitPatrol _patrol;
    UnitFighter _fighter;
    // The last target of the fight, which the guns aim at shot by shot.
    Engine::Ref<MilitantUnit> _aimedAt;

    // The machines, for reading their states; each is owned by its composite.
    std::weak_ptr<Gantry::IStateMachine<State>> _lifeMachine;
    std::weak_ptr<Gantry::IStateMachine<State>> _behaviourMachine;
    std::weak_ptr<Gantry::IStateMachine<State>> _patrolMachine;
    // Reused by the stuck check.
    std::vector<Engine::Vector3> _corners;
    // The Walking state's own memory, reset each time the state is entered:
    // members rather than shared blocks, so entering it touches no heap.
    std::optional<Engine::Vector3> _walkingPrevious;
    Progress _walkingProgress;
    // Counts entries, so a tick that left and re-entered Walking knows the
    // members above now belong to the new entry.
    std::uint32_t _walkingEntry = 0;
};

// The state's name, for the state machines' messages.
std::string_view ToString(MilitantUnit::State state);

}  // namespace Volley
