#pragma once
#include <concepts>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/BuiltObjects.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentNeed.h"
#include "engine/content/EnumNames.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace Engine {

// How a field of C++ type V is authored. `Read` turns the JSON value into a
// decoded form when the file loads, so bad content is reported then;
// `Resolve` gives the value to set each time a template is built, when
// object paths become the objects just built.
//
// Kinds: bool, int, float, std::string, Vector2, Vector3, Vector4 (also a
// colour: [r, g, b], [r, g, b, a], "#rrggbb", "#rrggbbaa"), Quaternion (Euler
// degrees), enums (given an EnumNames table), std::vector of any kind;
// objects of the same template by path ("Body/Gun"): GameObject*,
// Ref<GameObject>, Transform*, and C* or Ref<C> for a component type C (the
// first C on that object); asset files (const A* for an Asset type A) and
// template files (const Template*), by path under the content folder.
template <class V>
struct FieldKind;

template <class V>
concept PlainFieldValue = std::same_as<V, bool> || std::same_as<V, int> || std::same_as<V, float> ||
    std::same_as<V, std::string> || std::same_as<V, Vector2> || std::same_as<V, Vector3> ||
    std::same_as<V, Vector4> || std::same_as<V, Quaternion>;

template <PlainFieldValue V>
struct FieldKind<V> {
    using Decoded = V;
    static constexpr bool ReferencesObjects = false;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        V value{};
        detail::ReadValue(json, context, value);
        return value;
    }
    const V& Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }
};

template <class E>
requires std::is_enum_v<E>
struct FieldKind<E> {
    using Decoded = E;
    static constexpr bool ReferencesObjects = false;

    explicit FieldKind(const EnumNames<E>& names) : _names(&names) {}

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        std::string name;
        detail::ReadValue(json, context, name);
        if (const E* value = _names->Find(name)) {
            return *value;
        }
        context.Fail("unknown value '" + name + "', expected one of " + _names->List());
    }
    E Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }

private:
    const EnumNames<E>* _names;
};

template <class V>
struct FieldKind<std::vector<V>> {
    using Element = FieldKind<V>;
    using Decoded = std::vector<typename Element::Decoded>;
    static constexpr bool ReferencesObjects = Element::ReferencesObjects;

    // Arguments go to the element kind (an enum's names).
    template <class... Args>
    requires std::constructible_from<Element, Args...>
    explicit FieldKind(Args&&... args) : _element(std::forward<Args>(args)...) {}

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        Decoded decoded;
        detail::ReadElements(json, context, [&](const nlohmann::json& element) {
            decoded.push_back(_element.Read(element, context));
        });
        return decoded;
    }
    std::vector<V> Resolve(const Decoded& decoded, const BuiltObjects& objects) const {
        std::vector<V> values;
        values.reserve(decoded.size());
        for (const auto& element : decoded) {
            values.push_back(_element.Resolve(element, objects));
        }
        return values;
    }

private:
    Element _element;
};

// What an object reference points at: the object, its transform, or one of
// its components.
template <class V>
struct ObjectTarget;
template <>
struct ObjectTarget<GameObject*> {
    using Wanted = GameObject;
    static GameObject* Make(GameObject& object) { return &object; }
};
template <>
struct ObjectTarget<Ref<GameObject>> {
    using Wanted = GameObject;
    static Ref<GameObject> Make(GameObject& object) { return Ref<GameObject>(object); }
};
template <>
struct ObjectTarget<Transform*> {
    using Wanted = Transform;
    static Transform* Make(Transform& transform) { return &transform; }
};
template <class C>
requires std::derived_from<C, Component>
struct ObjectTarget<C*> {
    using Wanted = C;
    static C* Make(C& component) { return &component; }
};
template <class C>
requires std::derived_from<C, Component>
struct ObjectTarget<Ref<C>> {
    using Wanted = C;
    static Ref<C> Make(C& component) { return Ref<C>(component); }
};

template <class V>
requires requires {
    typename ObjectTarget<V>::Wanted;
}
struct FieldKind<V> {
    using Wanted = typename ObjectTarget<V>::Wanted;
    static constexpr bool WantsComponent = std::derived_from<Wanted, Component>;
    struct Decoded {
        int Slot = 0;
        // Thrown at build time when the object lacks the component.
        std::shared_ptr<const ContentError> Missing;
    };
    static constexpr bool ReferencesObjects = true;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        std::string path;
        Decoded decoded{detail::ReadObjectPath(json, context, path), nullptr};
        if constexpr (WantsComponent) {
            decoded.Missing = std::make_shared<const ContentError>(context.Error(
                "'" + path + "' has no " + detail::TypeName(context, typeid(Wanted)) + " component"));
            // Known from the template alone, so loading reports it, not only building.
            static const ContentNeed need{ContentNeed::Place::SameObject, &typeid(Wanted), "",
                                          &detail::ThrownPointerIs<Wanted>};
            if (!context.ObjectProvides(path, need)) {
                throw *decoded.Missing;
            }
        }
        return decoded;
    }
    V Resolve(const Decoded& decoded, const BuiltObjects& objects) const {
        GameObject& object = objects.At(decoded.Slot);
        if constexpr (std::same_as<Wanted, GameObject>) {
            return ObjectTarget<V>::Make(object);
        } else if constexpr (std::same_as<Wanted, Transform>) {
            return ObjectTarget<V>::Make(object.GetTransform());
        } else {
            Wanted* component = object.GetComponent<Wanted>();
            if (component == nullptr) {
                throw *decoded.Missing;
            }
            return ObjectTarget<V>::Make(*component);
        }
    }
};

template <class A>
requires std::derived_from<A, Asset>
struct FieldKind<const A*> {
    using Decoded = const A*;
    static constexpr bool ReferencesObjects = false;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        const Asset& asset = detail::ReadAssetReference(
            json, context, typeid(A), [](const Asset& a) { return dynamic_cast<const A*>(&a) != nullptr; });
        return dynamic_cast<const A*>(&asset);
    }
    const A* Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }
};

template <>
struct FieldKind<const Template*> {
    using Decoded = const Template*;
    static constexpr bool ReferencesObjects = false;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        return &detail::ReadTemplateReference(json, context);
    }
    const Template* Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }
};

}  // namespace Engine
