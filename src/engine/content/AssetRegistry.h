#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/AssetDescription.h"
#include "engine/content/detail/TypeRegistry.h"

namespace Engine {

// The configuration asset types that asset files may name in "type", each
// with a factory and its authored fields:
//   registry.Register<UnitConfig>("UnitConfig");   // calls UnitConfig::Describe
class AssetRegistry final : public detail::TypeRegistry<Asset, std::function<std::unique_ptr<Asset>()>> {
public:
    template <class T>
    requires std::derived_from<T, Asset> && std::default_initializable<T> AssetDescription<T> Register(
        std::string name) {
        return Add<T, AssetDescription<T>>(std::move(name),
                                           []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); });
    }
};

}  // namespace Engine
