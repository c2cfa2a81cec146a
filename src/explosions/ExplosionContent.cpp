/*
 * Makes the explosion components and configs available to content by name, and binds authored
 * field names to the setters that receive their values. Components list their fields here, while
 * the two config assets describe theirs in their own Describe functions.
 */
#include "explosions/ExplosionContent.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "explosions/DynamicProps.h"
#include "explosions/ExplodeDynamicProps.h"
#include "explosions/ExplosionDataField.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionVFX.h"
#include "explosions/Ragdollable.h"

namespace Volley {

void RegisterExplosionContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    // The strings are the names content uses, so changing one breaks content that was authored
    // with it.
    components.Register<ExplosionVFX>("ExplosionVFX")
        .Field("_radiusScaler", &ExplosionVFX::SetRadiusScaler)
        .Range(0, 100)
        .Field("_scorch", &ExplosionVFX::SetScorch)
        .Field("_scorchSeconds", &ExplosionVFX::SetScorchSeconds)
        .Range(0, 600)
        .Field("_groundLayers", &ExplosionVFX::SetGroundLayers);
    components.Register<DynamicProps>("DynamicProps");
    // The explosion data is a nested object, read through the FieldKind specialisation in
    // ExplosionDataField.h, which therefore has to be included here.
    components.Register<ExplodeDynamicProps>("ExplodeDynamicProps")
        .Field("_explosionData", &ExplodeDynamicProps::SetExplosionData)
        .Range(-100000, 100000)
        .Field("_explosionDelay", &ExplodeDynamicProps::SetExplosionDelay)
        .Range(0, 3600);
    components.Register<Ragdollable>("Ragdollable");
    assets.Register<ExplosionImpactServiceConfig>("ExplosionImpactServiceConfig");
    assets.Register<ExplosionPresenterServiceConfig>("ExplosionPresenterServiceConfig");
}

}  // namespace Volley
