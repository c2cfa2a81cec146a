/*
 * Loads a service's listed properties in list order; each publishes as it loads, so a subscriber
 * to an early one runs before the later ones are loaded.
 */
#include "framework/BaseStorageService.h"

#include "engine/core/EngineContext.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "framework/ToUpperInvariant.h"

namespace Gantry {

void BaseStorageService::Load() {
    Engine::PreferenceStore& store = GetContext().Get<Engine::PreferenceStore>();
    for (const StorageField& field : StorageFields()) {
        field.Property.LoadProperty(store, ToUpperInvariant(field.Name));
    }
}

}  // namespace Gantry
