#pragma once
// Every component and asset type that the game's content may name, with its
// authored fields.
namespace Engine {
class ComponentRegistry;
class AssetRegistry;
}  // namespace Engine

namespace Volley {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

}  // namespace Volley
