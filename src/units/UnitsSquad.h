#pragma once
// A group of one army's units that moves together. Before the fight it walks
// its route: at each stop it lays the stop's formation, hands every living
// unit a slot, waits until all stand on their slots, lingers for the stop's
// wait duration and moves on, looping. ToFight sends it to its fight point.
// The squad never moves a unit itself: it only writes each unit's patrol
// waypoint. It is a scene Object for its liveness alone: views over its
// units read empty once it is gone.
//
//   squad:  Patrol ──ToFight──▶ Fight
//   route:  (inside Patrol) Walk ──all living units on point──▶ Wait ──WaitDuration──▶ Walk (next stop)
#include <memory>
#include <string_view>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "framework/IStateMachine.h"
#include "framework/IStateMachineTransitor.h"
#include "units/IUnitSource.h"
#include "units/MilitantUnit.h"
#include "units/SquadWaypoints.h"
#include "units/UnitSequence.h"
#include "units/Waypoint.h"

namespace Engine {
class EngineContext;
}

namespace Volley {

class UnitsWaypoint;

class UnitsSquad final : public Engine::Object, public IUnitSource {
public:
    enum class SquadState : int { Patrol = 0, Walk = 1, Wait = 2, Fight = 3, Shoot = 4 };

    // Authored with the level.
    struct Data {
        // In a fixed order: slot i goes to the i-th living unit.
        std::vector<Engine::Ref<MilitantUnit>> Units;
        // The route, in order; may be empty.
        std::vector<UnitsWaypoint*> Points;
        // May be absent.
        UnitsWaypoint* FightPoint = nullptr;
    };

    // The frame streams of `engine` time the waits at the stops once the squad
    // has started; `engine` outlives the squad (it is its army's context).
    UnitsSquad(const Engine::EngineContext& engine, Data data) : _engine(engine), _data(std::move(data)) {}
    // One squad per entry, in order.
    static std::vector<std::unique_ptr<UnitsSquad>> CreateAll(const Engine::EngineContext& engine,
                                                              std::vector<Data> squads);
    UnitsSquad(const UnitsSquad&) = delete;
    UnitsSquad& operator=(const UnitsSquad&) = delete;
    ~UnitsSquad() { Dispose(); }

    const Data& GetData() const { return _data; }

    // The living units in squad order, re-read at every pass.
    UnitSequence AliveUnits() const { return UnitSequence(*this); }
    void VisitUnits(Visitor visit) const override;
    template <class F>
    void ForEachAliveUnit(F&& f) const {
        for (const auto& unit : _data.Units) {
            if (unit && !unit->IsDead().Value()) {
                f(*unit);
            }
        }
    }

    // Starts the units, then the squad's machine; once, when the level starts.
    void StartBehaviour();
    void ToFight() { _isFight.SetValue(true); }
    // Ends the squad's machines; the units' own machines go on.
    void Dispose() { _composites.Dispose(); }

    // Pairs the slots of the cursor's current stop with the living units in
    // squad order, each slot snapped to the mesh for its unit; without stops
    // each unit keeps its own spot. Calls visit(slot, unit) per pair.
    template <class F>
    void GetWayPointsFor(const SquadWaypoints& waypoints, F&& visit) const;

    // The state last entered by each machine (the key's default before it started).
    SquadState SquadMachineState() const;
    SquadState RouteState() const;
    const SquadWaypoints& Waypoints() const { return _waypoints; }

private:
    using Transitor = Gantry::IStateMachineTransitor<SquadState>;
    class ArrivalWatch;

    void PatrolState(Transitor& machine, Engine::CompositeDisposable& composite);
    void WalkState(Transitor& machine, Engine::CompositeDisposable& composite);
    void WaitState(Transitor& machine, Engine::CompositeDisposable& composite);
    void FightState();
    void HandOut(const SquadWaypoints& waypoints);
    bool AllAliveOnPoint() const;
    int AliveCount() const;
    static void Evaluate(const SquadWaypoints& waypoints, int amount, std::vector<Waypoint>& slots);
    static Waypoint Snap(const Waypoint& slot, const MilitantUnit& unit);

    const Engine::EngineContext& _engine;
    Data _data;
    SquadWaypoints _waypoints;
    Engine::CompositeDisposable _composites;
    Engine::ReactiveProperty<bool> _isFight{false};
    std::weak_ptr<Gantry::IStateMachine<SquadState>> _squadMachine;
    std::weak_ptr<Gantry::IStateMachine<SquadState>> _routeMachine;
    // Reused by every hand-out of slots.
    mutable std::vector<Waypoint> _slots;
    mutable bool _slotsInUse = false;
    // The Walk state's arrival watch, one per squad and reused on every walk.
    std::shared_ptr<ArrivalWatch> _arrivalWatch;
};

template <class F>
void UnitsSquad::GetWayPointsFor(const SquadWaypoints& waypoints, F&& visit) const {
    if (!waypoints.HasPoints()) {
        ForEachAliveUnit([&visit](MilitantUnit& unit) {
            const Engine::Transform& transform = unit.GetTransform();
            visit(Waypoint(transform.Position(), transform.Rotation()), unit);
        });
        return;
    }
    // The squad's own list, unless a hand-out started by this one's visits
    // is still using it.
    std::vector<Waypoint> nested;
    const bool borrowed = !_slotsInUse;
    std::vector<Waypoint>& slots = borrowed ? _slots : nested;
    struct Lend {
        bool& InUse;
        bool Borrowed;
        ~Lend() {
            if (Borrowed) {
                InUse = false;
            }
        }
    } lend{_slotsInUse, borrowed};
    _slotsInUse = true;
    Evaluate(waypoints, AliveCount(), slots);
    std::size_t next = 0;
    ForEachAliveUnit([&](MilitantUnit& unit) {
        if (next < slots.size()) {
            visit(Snap(slots[next++], unit), unit);
        }
    });
}

// The state's name, for the state machines' messages.
std::string_view ToString(UnitsSquad::SquadState state);

}  // namespace Volley
