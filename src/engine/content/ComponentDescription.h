#pragma once
#include "engine/content/TypeDescription.h"
#include "engine/scene/Component.h"

namespace Engine {

// The authored fields of component type T. A component describes itself in
//   static void Describe(Engine::ComponentDescription<T>& description);
// (public; its header only forward-declares this template), called when the
// type is registered. Besides its own fields every component takes
// "enabled" (bool, default true); "type" names the component.
template <class T>
class ComponentDescription final : public TypeDescription<T, Component> {
public:
    using TypeDescription<T, Component>::TypeDescription;
};

}  // namespace Engine
