#include "units/UnitContent.h"

#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldKind.h"
#include "units/DynamicSquareUnitsFormation.h"
#include "units/InfantryUnit.h"
#include "units/StaticPointsUnitsFormation.h"
#include "units/UnitConfig.h"
#include "units/UnitsPanicServiceConfig.h"
#include "units/UnitsWaypoint.h"

namespace Volley {

namespace {

template <class T>
void RegisterUnit(Engine::ComponentRegistry& components, std::string name) {
    components.Register<T>(std::move(name)).Field("_config", &MilitantUnit::SetConfig).Required();
}

void RegisterWaypoint(Engine::ComponentRegistry& components) {
    using Square = DynamicSquareUnitsFormation;
    auto square = [](UnitsWaypoint& waypoint) -> Square& { return waypoint.FormationAs<Square>(); };
    components.Register<UnitsWaypoint>("UnitsWaypoint")
        .Field("_waitDuration", &UnitsWaypoint::SetWaitDuration)
        .Field<Engine::Transform*>("_centerPoint",
                                   [square](UnitsWaypoint& w, Engine::Transform* t) { square(w).CenterPoint = t; })
        .Field<Engine::Vector2>("_minMaxRotationAngle",
                                [square](UnitsWaypoint& w, Engine::Vector2 v) { square(w).MinMaxRotationAngle = v; })
        .Field<float>("_noise", [square](UnitsWaypoint& w, float v) { square(w).Noise = v; })
        .Field<float>("_noiseSpread", [square](UnitsWaypoint& w, float v) { square(w).NoiseSpread = v; })
        .Field<bool>("_hollow", [square](UnitsWaypoint& w, bool v) { square(w).Hollow = v; })
        .Field<float>("_nthOffset", [square](UnitsWaypoint& w, float v) { square(w).NthOffset = v; })
        .Field<std::vector<Engine::Transform*>>("_points", [](UnitsWaypoint& w, std::vector<Engine::Transform*> p) {
            w.FormationAs<StaticPointsUnitsFormation>().SetPoints(std::move(p));
        });
}

}  // namespace

void RegisterUnitContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    RegisterUnit<InfantryUnit>(components, "InfantryUnit");
    RegisterUnit<MilitantUnit>(components, "MilitantUnit");
    RegisterWaypoint(components);
    assets.Register<UnitConfig>("UnitConfig");
    assets.Register<UnitsPanicServiceConfig>("UnitsPanicServiceConfig");
}

}  // namespace Volley
