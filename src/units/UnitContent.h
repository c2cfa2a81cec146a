#pragma once

namespace Engine {
class ComponentRegistry;
class AssetRegistry;
}  // namespace Engine

namespace Volley {

// Registers the unit subsystem's component and asset types with the names and
// fields content uses:
//   InfantryUnit, MilitantUnit  {"config": "configs/units/rifleman.json"}
//   UnitsWaypoint {"waitDuration": 2, and one formation:
//                  a square grid: "centerPoint": "Route/Stop1", "minMaxRotationAngle": [-180, 180],
//                                 "noise": 0.78, "noiseSpread": 2, "hollow": false, "nthOffset": 0
//                  or fixed points: "points": ["Route/Stop1/A", "Route/Stop1/B"]}
//   LevelUnits {"squads": [{"units": ["Army/Rifleman 1", ...], "points": ["Route/Stop1", ...],
//                           "fightPoint": "Army/Fight"}]}
//   UnitConfig, UnitsPanicServiceConfig (configuration assets)
void RegisterUnitContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

}  // namespace Volley
