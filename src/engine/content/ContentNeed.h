#pragma once
#include <string>
#include <typeinfo>

namespace Engine {

// A component that content must provide: on the same object as the component
// that declares it, on that object or below it, on its parent object (when
// the template gives it one), or on the root of a template that a field names. `Matches` tells whether a
// registered type is a kind of the wanted one (it may be an unregistered base, such as an interface); `What`,
// when given, names it in messages instead of its registered name.
struct ContentNeed {
    enum class Place { SameObject, ObjectOrBelow, Parent, TemplateRoot };

    Place Where = Place::SameObject;
    const std::type_info* Wanted = nullptr;
    std::string What;
    // Given a registered type's pointer thrower (TypeRegistry::Type::ThrowPointer).
    bool (*Matches)(void (*throwPointer)()) = nullptr;
};

namespace detail {

// True when a pointer to the registered type converts to C*: the thrown null
// pointer is caught as C* exactly when C is a public base of it (or it).
template <class C>
bool ThrownPointerIs(void (*throwPointer)()) {
    try {
        throwPointer();
    } catch (const C*) {
        return true;
    } catch (...) {
    }
    return false;
}

// Any of several kinds will do.
template <class... C>
bool ThrownPointerIsAny(void (*throwPointer)()) {
    return (ThrownPointerIs<C>(throwPointer) || ...);
}

}  // namespace detail
}  // namespace Engine
