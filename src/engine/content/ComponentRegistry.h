#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/content/ComponentDescription.h"
#include "engine/content/FieldTable.h"
#include "engine/content/detail/NamedTypes.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// The component types that templates may name, each with a factory and its
// authored fields:
//   registry.Register<Mover>("Mover");   // calls Mover::Describe when it has one
//   registry.Register<Light>("Light").Field("range", &Light::SetRange);
// Registering a name or a C++ type twice is a programming error (logic_error).
class ComponentRegistry {
public:
    struct Type {
        std::string Name;
        std::type_index Id;
        std::function<Component&(GameObject&)> Create;
        FieldTable<Component> Fields;
    };

    template <class T>
        requires std::derived_from<T, Component> && std::default_initializable<T>
    ComponentDescription<T> Register(std::string name) {
        Type& type = _types.Add(Type{std::move(name), typeid(T),
                                     [](GameObject& object) -> Component& { return object.AddComponent<T>(); }, {}});
        ComponentDescription<T> description(type.Fields);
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
