#include "units/UnitsSquad.h"

#include "engine/core/EngineContext.h"
#include "engine/rx/FrameStreams.h"
#include "engine/scene/Transform.h"
#include "framework/DelegateStateMachine.h"
#include "units/NavMeshExtensions.h"
#include "units/StreamExtensions.h"
#include "units/UnitsWaypoint.h"

namespace Volley {

std::vector<std::unique_ptr<UnitsSquad>> UnitsSquad::CreateAll(const Engine::EngineContext& engine,
                                                               std::vector<Data> squads) {
    std::vector<std::unique_ptr<UnitsSquad>> created;
    created.reserve(squads.size());
    for (auto& data : squads) {
        created.push_back(std::make_unique<UnitsSquad>(engine, std::move(data)));
    }
    return created;
}

using Engine::CompositeDisposable;
using Gantry::DelegateStateMachine;
using StreamExtensions::WhenTrue;

namespace {

UnitsSquad::SquadState KeyOf(const std::weak_ptr<Gantry::IStateMachine<UnitsSquad::SquadState>>& machine) {
    auto locked = machine.lock();
    return locked ? locked->CurrentKey() : UnitsSquad::SquadState{};
}

}  // namespace

void UnitsSquad::VisitUnits(Visitor visit) const {
    for (const auto& unit : _data.Units) {
        if (unit && !unit->IsDead().Value() && !visit(*unit)) {
            return;
        }
    }
}

int UnitsSquad::AliveCount() const {
    int count = 0;
    ForEachAliveUnit([&count](MilitantUnit&) { ++count; });
    return count;
}

bool UnitsSquad::AllAliveOnPoint() const {
    bool all = true;
    ForEachAliveUnit([&all](MilitantUnit& unit) { all = all && unit.Patrol().IsOnPoint().Value(); });
    return all;
}

void UnitsSquad::Evaluate(const SquadWaypoints& waypoints, int amount, std::vector<Waypoint>& slots) {
    waypoints.Current().EvaluatePoints(amount, slots);
}

Waypoint UnitsSquad::Snap(const Waypoint& slot, const MilitantUnit& unit) {
    return Waypoint(NavMeshExtensions::SampleToNavMesh(unit.GetContext(), slot.Position, unit.AreaMask()),
                    slot.Rotation);
}

// Open from a walk's start until its state is left (or its machine ends).
class UnitsSquad::ArrivalWatch final : public Engine::IDisposable {
public:
    void Reserve(std::size_t units) { _subscriptions.Reserve(units); }
    void Open() { _open = true; }
    bool IsOpen() const { return _open; }
    // Once closed, as a disposed composite would, it ends what it is given.
    void Add(Engine::Subscription&& subscription) {
        if (!_open) {
            subscription.Dispose();
            return;
        }
        _subscriptions.Add(std::move(subscription));
    }
    void Dispose() override {
        _open = false;
        _subscriptions.Clear();
    }

private:
    Engine::CompositeDisposable _subscriptions;
    bool _open = false;
};

std::string_view ToString(UnitsSquad::SquadState state) {
    switch (state) {
        case UnitsSquad::SquadState::Patrol:
            return "Patrol";
        case UnitsSquad::SquadState::Walk:
            return "Walk";
        case UnitsSquad::SquadState::Wait:
            return "Wait";
        case UnitsSquad::SquadState::Fight:
            return "Fight";
        case UnitsSquad::SquadState::Shoot:
            return "Shoot";
    }
    return {};
}

UnitsSquad::SquadState UnitsSquad::SquadMachineState() const {
    return KeyOf(_squadMachine);
}
UnitsSquad::SquadState UnitsSquad::RouteState() const {
    return KeyOf(_routeMachine);
}

void UnitsSquad::StartBehaviour() {
    for (const auto& unit : _data.Units) {
        if (unit) {
            unit->StartBehaviour();
        }
    }
    _waypoints = SquadWaypoints(_data.Points);
    auto machine =
        DelegateStateMachine<SquadState>::Create()
            ->Bind(SquadState::Patrol, [this](Transitor& m, CompositeDisposable& c) { PatrolState(m, c); })
            ->Bind(SquadState::Fight, [this](Transitor&, CompositeDisposable&) { FightState(); })
            ->StartFrom(SquadState::Patrol);
    _squadMachine = machine;
    _composites.Add(machine);
}

void UnitsSquad::PatrolState(Transitor& machine, CompositeDisposable& composite) {
    auto route =
        DelegateStateMachine<SquadState>::Create()
            ->Bind(SquadState::Walk, [this](Transitor& m, CompositeDisposable& c) { WalkState(m, c); })
            ->Bind(SquadState::Wait, [this](Transitor& m, CompositeDisposable& c) { WaitState(m, c); })
            ->StartFrom(SquadState::Walk);
    _routeMachine = route;
    composite.Add(route);
    WhenTrue(_isFight).Subscribe([&machine](bool) { machine.EnterTo(SquadState::Fight); }).AddTo(composite);
}

void UnitsSquad::HandOut(const SquadWaypoints& waypoints) {
    GetWayPointsFor(waypoints,
                    [](const Waypoint& slot, MilitantUnit& unit) { unit.Patrol().SetWaypoint(slot); });
}

void UnitsSquad::WalkState(Transitor& machine, CompositeDisposable& composite) {
    HandOut(_waypoints);
    // One watch for the arrivals, in the state's composite before any unit is
    // subscribed: the first report may already end Walk, and once it has, the
    // later units' current values must not enter Wait a second time. The
    // squad keeps the watch and the subscriptions are plain ones on the
    // properties (WhenTrue's filter in the callback), so a walk touches no heap.
    if (!_arrivalWatch) {
        _arrivalWatch = std::make_shared<ArrivalWatch>();
        _arrivalWatch->Reserve(_data.Units.size());
    }
    ArrivalWatch& watch = *_arrivalWatch;
    watch.Open();
    // The route's states hold one member each (this watch, Wait's timer):
    // room for it on both sides of the composite's clear from the first walk.
    composite.Reserve(1);
    composite.Add(_arrivalWatch);
    ForEachAliveUnit([&](MilitantUnit& unit) {
        if (!watch.IsOpen()) {
            return;
        }
        watch.Add(unit.Patrol().IsOnPoint().Subscribe([this, &machine](bool onPoint) {
            if (onPoint && _arrivalWatch->IsOpen() && AllAliveOnPoint()) {
                machine.EnterTo(SquadState::Wait);
            }
        }));
    });
}

void UnitsSquad::WaitState(Transitor& machine, CompositeDisposable& composite) {
    if (!_waypoints.HasPoints()) {
        return;  // an empty route keeps the squad here until the fight
    }
    _engine.Get<Engine::FrameStreams>()
        .Timer(_waypoints.Current().WaitDuration())
        .Subscribe([this, &machine](const Engine::Unit&) {
            _waypoints.Next();
            machine.EnterTo(SquadState::Walk);
        })
        .AddTo(composite);
}

void UnitsSquad::FightState() {
    HandOut(SquadWaypoints(_data.FightPoint));
}

}  // namespace Volley
