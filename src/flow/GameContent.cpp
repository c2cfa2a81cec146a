#include "flow/GameContent.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "levels/LevelContent.h"

namespace Volley {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    RegisterLevelContent(components, assets);
}

}  // namespace Volley
