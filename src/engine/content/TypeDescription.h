#pragma once
#include <concepts>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/ContentNeed.h"
#include "engine/content/FieldKind.h"
#include "engine/content/FieldTable.h"
#include "engine/core/Assert.h"

namespace Engine {

// Describes the authored fields of a registered type T (seen through its
// base, Component or Asset). Each field names a member or a setter, given by
// T itself in its static Describe so private members stay reachable, or a
// function:
//   description.Field("speed", &Mover::_speed).Required()
//              .Field("mesh", &MeshRenderer::SetMeshName)
//              .Field<Vector4>("colour", [](Light& l, Vector4 c) { l.SetColour(c); })
//              .Field("team", &Unit::_team, TeamNames);   // an enum by name
template <class T, class Base>
class TypeDescription {
public:
    explicit TypeDescription(FieldTable<Base>& table) : _table(table) {}

    // A data member, of T or of a base of T.
    template <class V, class C, class... KindArgs>
    requires std::derived_from<T, C> &&
        (!std::is_function_v<V>)TypeDescription& Field(std::string name, V C::*member,
                                                       KindArgs&&... kindArgs) {
        return Add<V>(
            std::move(name), [member](T& owner, V value) { owner.*member = std::move(value); },
            FieldKind<V>(std::forward<KindArgs>(kindArgs)...));
    }

    // A setter taking the value (by value or const reference).
    template <class R, class A, class C, class... KindArgs>
    requires std::derived_from<T, C> TypeDescription& Field(std::string name, R (C::*setter)(A),
                                                            KindArgs&&... kindArgs) {
        using V = std::remove_cvref_t<A>;
        return Add<V>(
            std::move(name), [setter](T& owner, V value) { (owner.*setter)(std::move(value)); },
            FieldKind<V>(std::forward<KindArgs>(kindArgs)...));
    }

    // A function called with the object and the value: Field<float>("speed", fn).
    template <class V, class F, class... KindArgs>
    requires std::invocable<F&, T&, V> TypeDescription& Field(std::string name, F set,
                                                              KindArgs&&... kindArgs) {
        return Add<V>(std::move(name), std::function<void(T&, V)>(std::move(set)),
                      FieldKind<V>(std::forward<KindArgs>(kindArgs)...));
    }

    // The last described field must be present.
    TypeDescription& Required() {
        _table.Last().Required = true;
        return *this;
    }
    // The last described field, a list, must hold at least one element.
    TypeDescription& NonEmpty() {
        _table.Last().NonEmpty = true;
        return *this;
    }
    // Every number of the last described field (each element of a list or
    // vector) must lie in min..max. Bounds keep what content can ask for
    // finite and affordable: sizes, counts and speeds that the game turns
    // into memory, time or sums.
    TypeDescription& Range(double min, double max) {
        VOLLEY_ASSERT(min <= max, "give a range as minimum, then maximum");
        _table.Last().Range = typename FieldTable<Base>::NumberRange{min, max};
        return *this;
    }
    // The last described field names templates (one or a list) whose root
    // must carry a component of kind C.
    template <class C>
    TypeDescription& RootComponent(std::string what = {}) {
        _table.Last().RootNeed = Need<C>(ContentNeed::Place::TemplateRoot, std::move(what));
        return *this;
    }

    // A component of this type needs a component of kind C on its own
    // object; C may be a base class that several registered types share,
    // named for messages by `what` ("a unit presenter").
    template <class C>
    TypeDescription& Requires(std::string what = {}) {
        static_assert(std::is_same_v<Base, Component>, "only components stand on objects");
        _table.Needs.push_back(Need<C>(ContentNeed::Place::SameObject, std::move(what)));
        return *this;
    }
    // The same, on its object or any object below it, nested templates included.
    template <class C>
    TypeDescription& RequiresBelow(std::string what = {}) {
        static_assert(std::is_same_v<Base, Component>, "only components stand on objects");
        _table.Needs.push_back(Need<C>(ContentNeed::Place::ObjectOrBelow, std::move(what)));
        return *this;
    }
    // The same, on its parent object, where any of the kinds C will do
    // (name them together in `what`); a template's root is exempt, since its
    // parent is wherever the template is built.
    template <class... C>
    TypeDescription& RequiresOnParent(std::string what = {}) {
        static_assert(std::is_same_v<Base, Component>, "only components stand on objects");
        ContentNeed need =
            Need<std::tuple_element_t<0, std::tuple<C...>>>(ContentNeed::Place::Parent, std::move(what));
        need.Matches = &detail::ThrownPointerIsAny<C...>;
        _table.Needs.push_back(std::move(need));
        return *this;
    }
    // At least one of these fields must be given.
    TypeDescription& RequiresOneOf(std::vector<std::string> names) {
        VOLLEY_ASSERT(!names.empty(), "name at least one field");
        _table.OneOf.push_back(std::move(names));
        return *this;
    }
    // A check of a whole asset once its fields are set; it fails through the
    // context, entering the field it blames:
    //   .Check([](const Config& c, ReadContext& context) { ... context.Fail("..."); })
    template <class F>
    requires std::invocable<F&, const T&, ReadContext&> TypeDescription& Check(F check) {
        static_assert(std::is_same_v<Base, Asset>, "only assets are checked whole when they load");
        _table.Checks.push_back([check = std::move(check)](const Base& asset, ReadContext& context) {
            check(static_cast<const T&>(asset), context);
        });
        return *this;
    }

private:
    template <class C>
    static ContentNeed Need(ContentNeed::Place where, std::string what) {
        return ContentNeed{where, &typeid(C), std::move(what), &detail::ThrownPointerIs<C>};
    }

    template <class V>
    TypeDescription& Add(std::string name, std::function<void(T&, V)> set, FieldKind<V> kind) {
        static_assert(!FieldKind<V>::ReferencesObjects || std::is_same_v<Base, Component>,
                      "only components of a template can reference its objects");
        typename FieldTable<Base>::Entry entry;
        entry.Name = std::move(name);
        entry.Read = [set = std::move(set), kind = std::move(kind)](
                         const nlohmann::json& json, ReadContext& context) -> FieldApplier<Base> {
            return [set, kind, decoded = kind.Read(json, context)](Base& owner, const BuiltObjects& objects) {
                set(static_cast<T&>(owner), kind.Resolve(decoded, objects));
            };
        };
        _table.Add(std::move(entry));
        return *this;
    }

    FieldTable<Base>& _table;
};

}  // namespace Engine
