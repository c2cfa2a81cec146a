/*
 * Loads every field the concrete class lists, in that order, handing each property the store and
 * the field's name to form its key.
 */
#include "framework/store/BaseGameStorage.h"

#include <string>

#include "engine/core/EngineContext.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"

namespace GantryStore {

void BaseGameStorage::Load() {
    Engine::PreferenceStore& store = GetContext().Get<Engine::PreferenceStore>();
    for (const StorageField& field : StorageFields()) {
        field.Property.Load(store, std::string(field.Name));
    }
}

}  // namespace GantryStore
