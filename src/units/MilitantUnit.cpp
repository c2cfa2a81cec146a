#include "units/MilitantUnit.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/FrameStreams.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/DelegateStateMachine.h"
#include "framework/TweenLifetimeExtensions.h"
#include "presentation/BaseMilitantPresenter.h"
#include "units/StreamExtensions.h"
#include "units/UnitConfig.h"
#include "units/UnitsPanicService.h"

namespace Volley {

using Engine::CompositeDisposable;
using Gantry::DelegateStateMachine;
using StreamExtensions::WhenTrue;

namespace {

constexpr float ShootTurnDuration = 0.5f;

// Kills the fight's current shooting turn when the Fight state ends.
class ShootTurnDisposable final : public Engine::IDisposable {
public:
    explicit ShootTurnDisposable(std::shared_ptr<Engine::Tween> turn) : _turn(std::move(turn)) {}
    void Dispose() override { _turn->Kill(false); }

private:
    std::shared_ptr<Engine::Tween> _turn;
};

MilitantUnit::State KeyOf(const std::weak_ptr<Gantry::IStateMachine<MilitantUnit::State>>& machine) {
    auto locked = machine.lock();
    return locked ? locked->CurrentKey() : MilitantUnit::State{};
}

}  // namespace

void MilitantUnit::Inject(Engine::Container& container) {
    _panicService = container.TryResolve<UnitsPanicService>();
}

BaseMilitantPresenter& MilitantUnit::Presenter() const {
    if (_presenter == nullptr) {
        _presenter = GetComponent<BaseMilitantPresenter>();
    }
    return *_presenter;
}

Engine::NavMeshAgent& MilitantUnit::Agent() const {
    if (!_agent) {
        _agent = GetComponent<Engine::NavMeshAgent>();
    }
    return *_agent;
}

float MilitantUnit::Radius() const {
    return Agent().Radius();
}

int MilitantUnit::AreaMask() const {
    return Agent().AreaMask();
}

std::string_view ToString(MilitantUnit::State state) {
    switch (state) {
        case MilitantUnit::State::Alive:
            return "Alive";
        case MilitantUnit::State::Dead:
            return "Dead";
        case MilitantUnit::State::Patrol:
            return "Patrol";
        case MilitantUnit::State::Wait:
            return "Wait";
        case MilitantUnit::State::Panic:
            return "Panic";
        case MilitantUnit::State::Walking:
            return "Walking";
        case MilitantUnit::State::Fight:
            return "Fight";
    }
    return {};
}

MilitantUnit::State MilitantUnit::LifeState() const {
    return KeyOf(_lifeMachine);
}
MilitantUnit::State MilitantUnit::BehaviourState() const {
    return KeyOf(_behaviourMachine);
}
MilitantUnit::State MilitantUnit::PatrolState() const {
    return KeyOf(_patrolMachine);
}

void MilitantUnit::StartBehaviour() {
    Machine life =
        DelegateStateMachine<State>::Create()
            ->Bind(State::Alive, [this](Transitor& m, CompositeDisposable& c) { AliveState(m, c); })
            ->Bind(State::Dead, [this](Transitor&, CompositeDisposable&) { DeadState(); })
            ->StartFrom(State::Alive);
    _lifeMachine = life;
    GetGameObject().Disposables().Add(life);
}

void MilitantUnit::AliveState(Transitor& machine, CompositeDisposable& composite) {
    Agent().SetEnabled(true);
    // A unit's first waypoint is the spot where it was placed.
    const Engine::Transform& transform = GetTransform();
    _patrol.SetWaypoint(Waypoint(transform.Position(), transform.Rotation()));

    Machine behaviour =
        DelegateStateMachine<State>::Create()
            ->Bind(State::Patrol,
                   [this](Transitor& m, CompositeDisposable& c) { PatrolBehaviourState(m, c); })
            ->Bind(State::Panic, [this](Transitor& m, CompositeDisposable& c) { PanicState(m, c); })
            ->Bind(State::Fight, [this](Transitor&, CompositeDisposable& c) { FightState(c); })
            ->StartFrom(State::Patrol);
    _behaviourMachine = behaviour;
    composite.Add(behaviour);

    WhenTrue(IsDead()).Subscribe([&machine](bool) { machine.EnterTo(State::Dead); }).AddTo(composite);
}

void MilitantUnit::DeadState() {
    Agent().SetEnabled(false);
    if (_liveStatus.Status().Value() == UnitLiveStatus::State::Dead) {
        Presenter().PlayDeath();
    } else {
        Presenter().PlayExplode(_liveStatus.ExplosionData());
    }
}

void MilitantUnit::PatrolBehaviourState(Transitor& machine, CompositeDisposable& composite) {
    GetContext()
        .Get<Engine::FrameStreams>()
        .EveryUpdate()
        .Subscribe([this, &machine](const int64_t&) {
            if (_panicService != nullptr && _panicService->IsUnitInPanic(*this)) {
                machine.EnterTo(State::Panic);
            }
        })
        .AddTo(composite);
    WhenTrue(_fighter.IsFighting())
        .Subscribe([&machine](bool) { machine.EnterTo(State::Fight); })
        .AddTo(composite);

    Machine patrol =
        DelegateStateMachine<State>::Create()
            ->Bind(State::Walking, [this](Transitor& m, CompositeDisposable& c) { WalkingState(m, c); })
            ->Bind(State::Wait, [this](Transitor& m, CompositeDisposable& c) { WaitState(m, c); })
            ->StartFrom(State::Walking);
    _patrolMachine = patrol;
    composite.Add(patrol);
    // The observer comes after the patrol machine so that leaving Patrol ends
    // the machine first: the observer's closing "off point" must not walk a
    // waiting unit again on its way out. Walking sees the first test as it is
    // made, so a unit already on its point still passes to Wait at once.
    composite.Add(_patrol.StartObserve(Agent()));
}

void MilitantUnit::WalkingState(Transitor& machine, CompositeDisposable& composite) {
    Agent().SetSpeed(Config().PatrolMoveSpeed());
    Presenter().PlayWalking();
    _patrol.Waypoint()
        .Subscribe([this](const Waypoint& waypoint) { Agent().SetDestination(waypoint.Position); })
        .AddTo(composite);
    // Stuck check: a unit that did not move at all between two frames, on a
    // path that cannot reach its waypoint, settles for the path's end.
    _walkingPrevious.reset();
    _walkingProgress = Progress{};
    const std::uint32_t entry = ++_walkingEntry;
    GetContext()
        .Get<Engine::FrameStreams>()
        .EveryUpdate()
        .Subscribe([this, entry](const int64_t&) {
            Engine::Vector3 position = GetTransform().Position();
            Progress progress = _walkingProgress;
            if (_walkingPrevious.has_value() &&
                Engine::Math::Distance(*_walkingPrevious, position) < Engine::Math::SmallestPositive) {
                CheckStuck();
            }
            if (entry != _walkingEntry) {
                // The stuck check walked the unit out of this state and back
                // in: the tick ends on this entry's own progress.
                CheckWalledIn(progress);
                return;
            }
            _walkingPrevious = GetTransform().Position();
            CheckWalledIn(_walkingProgress);
        })
        .AddTo(composite);
    // WhenTrue, as a plain subscription for the same reason as in Wait.
    _patrol.IsOnPoint()
        .Subscribe([&machine](bool onPoint) {
            if (onPoint) {
                machine.EnterTo(State::Wait);
            }
        })
        .AddTo(composite);
}

void MilitantUnit::CheckStuck() {
    Engine::NavMeshAgent& agent = Agent();
    if (agent.PathStatus() == Engine::NavMeshPathStatus::Complete) {
        return;
    }
    agent.PathCorners(_corners);
    if (_corners.size() > 1) {
        _patrol.SetWaypointPosition(_corners.back());
    }
}

void MilitantUnit::CheckWalledIn(Progress& progress) {
    // Squad mates standing on their slots, or another squad on a shared stop,
    // can wall a unit off from a slot its path still reaches: the crowd keeps
    // it jostling, so the stuck check above never fires. A unit that has come
    // no closer for a while settles where it stands, so that its squad is not
    // kept waiting for ever.
    const Waypoint& waypoint = _patrol.Waypoint().Value();
    const Engine::Vector3 position = GetTransform().Position();
    const float distance =
        Engine::Math::Distance(Engine::Vector3(position.x, 0.0f, position.z),
                               Engine::Vector3(waypoint.Position.x, 0.0f, waypoint.Position.z));
    if (waypoint.Position != progress.Target || distance < progress.Closest - WalledInProgress) {
        progress.Target = waypoint.Position;
        progress.Closest = distance;
        progress.Since = GetContext().Get<Engine::Time>().GameTime();
        return;
    }
    if (GetContext().Get<Engine::Time>().GameTime() - progress.Since >= WalledInSeconds) {
        _patrol.SetWaypointPosition(position);
    }
}

void MilitantUnit::WaitState(Transitor& machine, CompositeDisposable& composite) {
    Gantry::TweenLifetimeExtensions::AddTo(
        Presenter().RotateTo(_patrol.Waypoint().Value().Rotation, Config().RotatingIdleDuration()), composite,
        false);
    Presenter().PlayIdle();
    // WhenFalse without its operator chain: a unit enters Wait every few
    // seconds, and the plain subscription costs no heap in a steady frame.
    _patrol.IsOnPoint()
        .Subscribe([&machine](bool onPoint) {
            if (!onPoint) {
                machine.EnterTo(State::Walking);
            }
        })
        .AddTo(composite);
}

void MilitantUnit::PanicState(Transitor& machine, CompositeDisposable& composite) {
    Agent().SetDestination(_panicService->GetUnitPanicPoint(*this));
    Agent().SetSpeed(Config().PanicMoveSpeed());
    Presenter().PlayRunning();
    GetContext()
        .Get<Engine::FrameStreams>()
        .Timer(Config().PanicDuration())
        .Subscribe([&machine](const Engine::Unit&) { machine.EnterTo(State::Patrol); })
        .AddTo(composite);
}

void MilitantUnit::FightState(CompositeDisposable& composite) {
    Agent().SetEnabled(false);
    Gantry::TweenLifetimeExtensions::AddTo(
        Presenter().RotateTo(_patrol.Waypoint().Value().Rotation, Config().RotatingIdleDuration()), composite,
        false);
    Presenter().PlayShooting();
    // One turn to the target at a time: a new target's turn would override the
    // running one in every frame anyway, so the running one is killed.
    auto turn = std::make_shared<Engine::Tween>();
    composite.Add(std::make_shared<ShootTurnDisposable>(turn));
    // The guns look the last target up at each shot: a gun fires a few times
    // a second, and a big fight re-aims every unit at nearly every frame.
    Presenter().AimAtEachShot(
        [this]() -> Engine::Transform* { return _aimedAt ? &_aimedAt->GetTransform() : nullptr; });
    _fighter.Target
        .Subscribe([this, turn](const Engine::Ref<MilitantUnit>& target) {
            if (!target) {
                return;
            }
            _aimedAt = target;
            *turn = Presenter().RotateShootTargetAgain(*turn, target->GetTransform(), ShootTurnDuration);
        })
        .AddTo(composite);
    GetContext()
        .Get<Engine::FrameStreams>()
        .Timer(_fighter.FightDuration)
        .Subscribe([this](const Engine::Unit&) {
            Presenter().StopShooting();
            Presenter().PlayIdle();
        })
        .AddTo(composite);
}

void MilitantUnit::OnDestroy() {
    if (Engine::NavMeshAgent* agent = GetComponent<Engine::NavMeshAgent>()) {
        agent->SetEnabled(false);
    }
}

}  // namespace Volley
