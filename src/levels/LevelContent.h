#pragma once
namespace Engine {
class ComponentRegistry;
class AssetRegistry;
}  // namespace Engine

namespace Volley {

// The level types that content names: levels, their points and environment,
// the level screens and the catalogues.
void RegisterLevelContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

}  // namespace Volley
