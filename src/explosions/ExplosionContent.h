#pragma once

namespace Engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace Engine

namespace Volley {

// The explosion effect, the explodable props and the two explosion configs
// as content may name them.
void RegisterExplosionContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

}  // namespace Volley
