#include "framework/BaseStorageService.h"

#include "framework/ToUpperInvariant.h"

namespace Gantry {

void BaseStorageService::Load() {
    for (const StorageField& field : StorageFields()) {
        field.Property.LoadProperty(ToUpperInvariant(field.Name));
    }
}

}  // namespace Gantry
