#pragma once
#include "engine/content/Asset.h"
#include "engine/content/TypeDescription.h"

namespace Engine {

// The authored fields of asset type T, given by
//   static void Describe(Engine::AssetDescription<T>& description);
// when the type is registered. Assets take every field kind but object
// references; "type" names the asset type.
template <class T>
class AssetDescription final : public TypeDescription<T, Asset> {
public:
    using TypeDescription<T, Asset>::TypeDescription;
};

}  // namespace Engine
