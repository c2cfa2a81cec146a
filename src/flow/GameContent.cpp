#include "flow/GameContent.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace Volley {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    // Each subsystem adds its types here as its content arrives.
    (void)components;
    (void)assets;
}

}  // namespace Volley
