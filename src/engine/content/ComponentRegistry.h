#pragma once
#include <concepts>
#include <functional>
#include <string>

#include "engine/content/ComponentDescription.h"
#include "engine/content/detail/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// The component types that templates may name, each with a factory and its
// authored fields:
//   registry.Register<Mover>("Mover");   // calls Mover::Describe when it has one
//   registry.Register<Light>("Light").Field("range", &Light::SetRange);
class ComponentRegistry final
    : public detail::TypeRegistry<Component, std::function<Component&(GameObject&)>> {
public:
    template <class T>
    requires std::derived_from<T, Component> && std::default_initializable<T> ComponentDescription<T>
    Register(std::string name) {
        return Add<T, ComponentDescription<T>>(
            std::move(name), [](GameObject& object) -> Component& { return object.AddComponent<T>(); });
    }
};

}  // namespace Engine
