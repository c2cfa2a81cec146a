#pragma once
// The unit presentation's component and asset types as content names them.
namespace Engine {
class ComponentRegistry;
class AssetRegistry;
}  // namespace Engine

namespace Volley {

void RegisterPresentationContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

}  // namespace Volley
