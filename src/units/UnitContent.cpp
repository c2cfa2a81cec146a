/*
 * Tells the engine's registries which unit components and configuration assets content may name,
 * and how authored fields reach the objects. Each registration is one chain of calls that binds a
 * field name to a setter, with limits and requirements stated alongside. Both unit types share a
 * template, while a waypoint's fields are passed on to the formation it holds.
 */
#include "units/UnitContent.h"

#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldKind.h"
#include "engine/nav/NavMeshAgent.h"
#include "presentation/BaseMilitantPresenter.h"
#include "units/DynamicSquareUnitsFormation.h"
#include "units/InfantryUnit.h"
#include "units/StaticPointsUnitsFormation.h"
#include "units/UnitConfig.h"
#include "units/UnitsPanicServiceConfig.h"
#include "units/UnitsWaypoint.h"

namespace Volley {

namespace {

// A unit walks with its agent and shows itself through its presenter, both
// looked up on its own object.
template <class T>
void RegisterUnit(Engine::ComponentRegistry& components, std::string name) {
    // SetConfig belongs to MilitantUnit, so T must derive from it. The chain's type depends on T,
    // which is why the explicit template arguments further down need the "template" keyword.
    components.Register<T>(std::move(name))
        .Field("_config", &MilitantUnit::SetConfig)
        .Required()
        .template Requires<Engine::NavMeshAgent>()
        .template Requires<BaseMilitantPresenter>("unit presenter (InfantryPresenter, TankPresenter)");
}

void RegisterWaypoint(Engine::ComponentRegistry& components) {
    using Square = DynamicSquareUnitsFormation;
    // The setters capture this lambda by value, so they hold no reference to a local once the
    // function has returned.
    auto square = [](UnitsWaypoint& waypoint) -> Square& { return waypoint.FormationAs<Square>(); };
    // The formation is a square around its centre point, or fixed points:
    // one of the two must be given, or the squad has no slots to hand out.
    components.Register<UnitsWaypoint>("UnitsWaypoint")
        .Field("_waitDuration", &UnitsWaypoint::SetWaitDuration)
        .Range(0, 3600)
        .Field<Engine::Transform*>(
            "_centerPoint", [square](UnitsWaypoint& w, Engine::Transform* t) { square(w).CenterPoint = t; })
        .Field<Engine::Vector2>(
            "_minMaxRotationAngle",
            [square](UnitsWaypoint& w, Engine::Vector2 v) { square(w).MinMaxRotationAngle = v; })
        .Range(-360, 360)
        .Field<float>("_noise", [square](UnitsWaypoint& w, float v) { square(w).Noise = v; })
        .Range(0, 100)
        .Field<float>("_noiseSpread", [square](UnitsWaypoint& w, float v) { square(w).NoiseSpread = v; })
        .Range(0, 100)
        .Field<bool>("_hollow", [square](UnitsWaypoint& w, bool v) { square(w).Hollow = v; })
        .Field<float>("_nthOffset", [square](UnitsWaypoint& w, float v) { square(w).NthOffset = v; })
        .Range(-100, 100)
        .Field<std::vector<Engine::Transform*>>(
            "_points",
            [](UnitsWaypoint& w, std::vector<Engine::Transform*> p) {
                // List order is slot order: EvaluatePoints gives slot i point i modulo the count,
                // and asserts on an empty list, hence NonEmpty.
                w.FormationAs<StaticPointsUnitsFormation>().SetPoints(std::move(p));
            })
        .NonEmpty()
        .RequiresOneOf({"_centerPoint", "_points"});
}

}  // namespace

void RegisterUnitContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    RegisterUnit<InfantryUnit>(components, "InfantryUnit");
    RegisterUnit<MilitantUnit>(components, "MilitantUnit");
    RegisterWaypoint(components);
    // No fields are listed for the assets here; UnitConfig names its own, with their ranges, in
    // Describe.
    assets.Register<UnitConfig>("UnitConfig");
    assets.Register<UnitsPanicServiceConfig>("UnitsPanicServiceConfig");
}

}  // namespace Volley
