#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/ContentNeed.h"
#include "engine/content/FieldTable.h"

namespace Engine::detail {

// What the component and asset registries share: types found by authored
// name or by C++ type, each with a factory and its fields. Entries never
// move once added. Registering a name or a C++ type twice is a programming
// error (logic_error).
template <class Base, class Factory>
class TypeRegistry {
public:
    struct Type {
        std::string Name;
        std::type_index Id;
        Factory Create;
        FieldTable<Base> Fields;
        // Throws a null pointer to the type; ContentNeed::Matches catches it
        // to tell whether the type is a kind of the one needed.
        void (*ThrowPointer)() = nullptr;
        // The answer for each kind of need is kept: a throw costs microseconds
        // and a level's checks ask the same question tens of thousands of
        // times. Content is read on one thread.
        bool Is(const ContentNeed& need) const {
            for (const auto& [matches, answer] : MatchCache) {
                if (matches == need.Matches) {
                    return answer;
                }
            }
            const bool answer = need.Matches(ThrowPointer);
            MatchCache.emplace_back(need.Matches, answer);
            return answer;
        }
        mutable std::vector<std::pair<bool (*)(void (*)()), bool>> MatchCache;
    };

    const Type* Find(std::string_view name) const {
        for (const auto& type : _types) {
            if (type->Name == name) {
                return type.get();
            }
        }
        return nullptr;
    }

    // The registered name of a C++ type; empty when it is not registered.
    std::string NameOf(const std::type_info& id) const {
        const Type* found = Find(std::type_index(id));
        return found != nullptr ? found->Name : std::string();
    }

protected:
    // Adds T and lets it describe its fields when it has a public static
    // Describe taking the description.
    template <class T, class Description>
    Description Add(std::string name, Factory create) {
        if (Find(name) != nullptr) {
            throw std::logic_error("type name '" + name + "' is registered twice");
        }
        if (const Type* same = Find(std::type_index(typeid(T)))) {
            throw std::logic_error("a type is registered twice, as '" + same->Name + "' and '" + name + "'");
        }
        _types.push_back(std::make_unique<Type>(Type{
            std::move(name), typeid(T), std::move(create), {}, [] { throw static_cast<T*>(nullptr); }, {}}));
        Description description(_types.back()->Fields);
        if constexpr (requires { T::Describe(description); }) {
            T::Describe(description);
        }
        return description;
    }

private:
    const Type* Find(std::type_index id) const {
        for (const auto& type : _types) {
            if (type->Id == id) {
                return type.get();
            }
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<Type>> _types;
};

}  // namespace Engine::detail
