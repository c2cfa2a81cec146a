/*
 * Ties each strike component type to the name templates use for it, and the factory's "_missile"
 * field to its setter; a renamed string no longer matches those templates.
 */
#include "strike/StrikeContent.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "strike/Missile.h"
#include "strike/MissileFactory.h"
#include "strike/MissileSpawnPoint.h"

namespace Volley {

void RegisterStrikeContent(Engine::ComponentRegistry& components, Engine::AssetRegistry&) {
    components.Register<Missile>("Missile");
    components.Register<MissileFactory>("MissileFactory")
        .Field("_missile", &MissileFactory::SetMissilePointer);
    components.Register<MissileSpawnPoint>("MissileSpawnPoint");
}

}  // namespace Volley
