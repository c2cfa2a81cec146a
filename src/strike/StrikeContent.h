#pragma once

namespace Engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace Engine

namespace Volley {

// The strike components that templates may name: "Missile", "MissileFactory",
// "MissileSpawnPoint".
void RegisterStrikeContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

}  // namespace Volley
