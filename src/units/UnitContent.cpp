#include "units/UnitContent.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldKind.h"
#include "engine/nav/NavMeshAgent.h"
#include "levels/LevelUnits.h"
#include "presentation/BaseMilitantPresenter.h"
#include "units/DynamicSquareUnitsFormation.h"
#include "units/InfantryUnit.h"
#include "units/StaticPointsUnitsFormation.h"
#include "units/UnitConfig.h"
#include "units/UnitsPanicServiceConfig.h"
#include "units/UnitsSquad.h"
#include "units/UnitsWaypoint.h"

// A squad is authored inline in its army: {"units": [...], "points": [...], "fightPoint": ...},
// each an object path inside the level's template.
template <>
struct Engine::FieldKind<Volley::UnitsSquad::Data> {
    using UnitsKind = FieldKind<std::vector<Ref<Volley::MilitantUnit>>>;
    using PointsKind = FieldKind<std::vector<Volley::UnitsWaypoint*>>;
    using PointKind = FieldKind<Volley::UnitsWaypoint*>;
    struct Decoded {
        UnitsKind::Decoded Units;
        PointsKind::Decoded Points;
        std::optional<PointKind::Decoded> FightPoint;
    };
    static constexpr bool ReferencesObjects = true;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        if (!json.is_object()) {
            context.Fail("expected an object with units, points and fightPoint");
        }
        detail::CheckMembers(json, context, [](const std::string& name) {
            return name == "units" || name == "points" || name == "fightPoint";
        });
        Decoded decoded;
        // A squad without units would leave its side empty or idle for ever.
        if (auto it = json.find("units"); it == json.end()) {
            auto scope = context.Enter("units");
            context.Fail("required field is missing");
        } else {
            auto scope = context.Enter("units");
            if (it->is_array() && it->empty()) {
                context.Fail("must not be empty");
            }
            decoded.Units = _units.Read(*it, context);
        }
        if (auto it = json.find("points"); it != json.end()) {
            auto scope = context.Enter("points");
            decoded.Points = _points.Read(*it, context);
        }
        if (auto it = json.find("fightPoint"); it != json.end() && !it->is_null()) {
            auto scope = context.Enter("fightPoint");
            decoded.FightPoint = _point.Read(*it, context);
        }
        return decoded;
    }

    Volley::UnitsSquad::Data Resolve(const Decoded& decoded, const BuiltObjects& objects) const {
        Volley::UnitsSquad::Data data;
        data.Units = _units.Resolve(decoded.Units, objects);
        data.Points = _points.Resolve(decoded.Points, objects);
        if (decoded.FightPoint) {
            data.FightPoint = _point.Resolve(*decoded.FightPoint, objects);
        }
        return data;
    }

private:
    UnitsKind _units;
    PointsKind _points;
    PointKind _point;
};

namespace Volley {

namespace {

// A unit walks with its agent and shows itself through its presenter, both
// looked up on its own object.
template <class T>
void RegisterUnit(Engine::ComponentRegistry& components, std::string name) {
    components.Register<T>(std::move(name))
        .Field("_config", &MilitantUnit::SetConfig)
        .Required()
        .template Requires<Engine::NavMeshAgent>()
        .template Requires<BaseMilitantPresenter>("unit presenter (InfantryPresenter, TankPresenter)");
}

void RegisterWaypoint(Engine::ComponentRegistry& components) {
    using Square = DynamicSquareUnitsFormation;
    auto square = [](UnitsWaypoint& waypoint) -> Square& { return waypoint.FormationAs<Square>(); };
    // The formation is a square around its centre point, or fixed points:
    // one of the two must be given, or the squad has no slots to hand out.
    components.Register<UnitsWaypoint>("UnitsWaypoint")
        .Field("_waitDuration", &UnitsWaypoint::SetWaitDuration)
        .Range(0, 3600)
        .Field<Engine::Transform*>("_centerPoint",
                                   [square](UnitsWaypoint& w, Engine::Transform* t) { square(w).CenterPoint = t; })
        .Field<Engine::Vector2>("_minMaxRotationAngle",
                                [square](UnitsWaypoint& w, Engine::Vector2 v) { square(w).MinMaxRotationAngle = v; })
        .Range(-360, 360)
        .Field<float>("_noise", [square](UnitsWaypoint& w, float v) { square(w).Noise = v; })
        .Range(0, 100)
        .Field<float>("_noiseSpread", [square](UnitsWaypoint& w, float v) { square(w).NoiseSpread = v; })
        .Range(0, 100)
        .Field<bool>("_hollow", [square](UnitsWaypoint& w, bool v) { square(w).Hollow = v; })
        .Field<float>("_nthOffset", [square](UnitsWaypoint& w, float v) { square(w).NthOffset = v; })
        .Range(-100, 100)
        .Field<std::vector<Engine::Transform*>>("_points",
                                                [](UnitsWaypoint& w, std::vector<Engine::Transform*> p) {
                                                    w.FormationAs<StaticPointsUnitsFormation>().SetPoints(
                                                        std::move(p));
                                                })
        .NonEmpty()
        .RequiresOneOf({"_centerPoint", "_points"});
}

}  // namespace

void RegisterUnitContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    RegisterUnit<InfantryUnit>(components, "InfantryUnit");
    RegisterUnit<MilitantUnit>(components, "MilitantUnit");
    RegisterWaypoint(components);
    // Each side needs a unit: an empty army loses (or wins) before a strike.
    components.Register<LevelUnits>("LevelUnits").Field("_squads", &LevelUnits::SetSquads).Required().NonEmpty();
    assets.Register<UnitConfig>("UnitConfig");
    assets.Register<UnitsPanicServiceConfig>("UnitsPanicServiceConfig");
}

}  // namespace Volley
