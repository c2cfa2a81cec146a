#include "units/UnitsSquad.h"

#include "engine/rx/FrameStreams.h"
#include "engine/scene/Transform.h"
#include "framework/DelegateStateMachine.h"
#include "units/NavMeshExtensions.h"
#include "units/StreamExtensions.h"
#include "units/UnitsWaypoint.h"

namespace Volley {

std::vector<std::unique_ptr<UnitsSquad>> UnitsSquad::CreateAll(std::vector<Data> squads) {
    std::vector<std::unique_ptr<UnitsSquad>> created;
    created.reserve(squads.size());
    for (auto& data : squads) {
        created.push_back(std::make_unique<UnitsSquad>(std::move(data)));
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

UnitSequence UnitsSquad::AliveUnits() const {
    return UnitSequence(this, [](const void* source, UnitSequence::Visit visit, void* state) {
        for (const auto& unit : static_cast<const UnitsSquad*>(source)->_data.Units) {
            if (unit && !unit->IsDead().Value() && !visit(state, *unit)) {
                return;
            }
        }
    });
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

std::vector<Waypoint> UnitsSquad::Evaluate(const SquadWaypoints& waypoints, int amount) {
    return waypoints.Current().EvaluatePoints(amount);
}

Waypoint UnitsSquad::Snap(const Waypoint& slot, const MilitantUnit& unit) {
    return Waypoint(NavMeshExtensions::SampleToNavMesh(unit.GetContext(), slot.Position, unit.AreaMask()),
                    slot.Rotation);
}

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
    // One composite for the arrival watch, in the state's composite before any
    // unit is subscribed: the first report may already end Walk, and once it
    // has, the later units' current values must not enter Wait a second time.
    auto watch = std::make_shared<CompositeDisposable>();
    composite.Add(watch);
    std::weak_ptr<CompositeDisposable> weakWatch = watch;
    ForEachAliveUnit([&](MilitantUnit& unit) {
        auto onPoint = [this, &machine, weakWatch](bool) {
            auto alive = weakWatch.lock();
            if (alive && !alive->IsDisposed() && AllAliveOnPoint()) {
                machine.EnterTo(SquadState::Wait);
            }
        };
        if (watch->IsDisposed()) {
            return;
        }
        watch->Add(WhenTrue(unit.Patrol().IsOnPoint()).Subscribe(onPoint));
    });
}

void UnitsSquad::WaitState(Transitor& machine, CompositeDisposable& composite) {
    if (!_waypoints.HasPoints()) {
        return;  // an empty route keeps the squad here until the fight
    }
    Engine::Timer(_waypoints.Current().WaitDuration())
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
