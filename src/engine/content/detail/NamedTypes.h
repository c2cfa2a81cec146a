#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine::detail {

// Registered types by authored name and by C++ type. Each `Type` has `Name`
// and `Id`; entries never move once added.
template <class Type>
class NamedTypes {
public:
    Type& Add(Type type) {
        if (Find(type.Name) != nullptr) {
            throw std::logic_error("type name '" + type.Name + "' is registered twice");
        }
        if (Find(type.Id) != nullptr) {
            throw std::logic_error("a type is registered twice, as '" + type.Name + "' and '" + Find(type.Id)->Name + "'");
        }
        _types.push_back(std::make_unique<Type>(std::move(type)));
        return *_types.back();
    }

    const Type* Find(std::string_view name) const {
        for (const auto& type : _types) {
            if (type->Name == name) {
                return type.get();
            }
        }
        return nullptr;
    }

    const Type* Find(std::type_index id) const {
        for (const auto& type : _types) {
            if (type->Id == id) {
                return type.get();
            }
        }
        return nullptr;
    }

    std::string NameOf(std::type_index id) const {
        const Type* found = Find(id);
        return found != nullptr ? found->Name : std::string();
    }

private:
    std::vector<std::unique_ptr<Type>> _types;
};

// Lets a registered type describe its own fields when it has a public
// static Describe taking the description.
template <class T, class Description>
void DescribeWith(Description& description) {
    if constexpr (requires { T::Describe(description); }) {
        T::Describe(description);
    }
}

}  // namespace Engine::detail
