#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/content/Asset.h"
#include "engine/content/AssetDescription.h"
#include "engine/content/FieldTable.h"
#include "engine/content/detail/NamedTypes.h"

namespace Engine {

// The configuration asset types that asset files may name in "type", each
// with a factory and its authored fields:
//   registry.Register<UnitConfig>("UnitConfig");   // calls UnitConfig::Describe
// Registering a name or a C++ type twice is a programming error (logic_error).
class AssetRegistry {
public:
    struct Type {
        std::string Name;
        std::type_index Id;
        std::function<std::unique_ptr<Asset>()> Create;
        FieldTable<Asset> Fields;
    };

    template <class T>
        requires std::derived_from<T, Asset> && std::default_initializable<T>
    AssetDescription<T> Register(std::string name) {
        Type& type = _types.Add(
            Type{std::move(name), typeid(T), []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); }, {}});
        AssetDescription<T> description(type.Fields);
        detail::DescribeWith<T>(description);
        return description;
    }

    const Type* Find(std::string_view name) const { return _types.Find(name); }
    // The registered name of a C++ type; empty when it is not registered.
    std::string NameOf(const std::type_info& type) const { return _types.NameOf(type); }

private:
    detail::NamedTypes<Type> _types;
};

}  // namespace Engine
