#pragma once
// The text form of a key in messages. An enumeration names its enumerators by
// declaring, in its own namespace,
//     std::string_view ToString(MyKey key);
// which is found by argument-dependent lookup. Without one, an enumeration or
// a number prints its integer value, and a string-like key prints itself.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace Gantry {

namespace Detail {

// Hides every ToString of the enclosing namespaces, so that only the key's own
// namespace is searched.
void ToString() = delete;

template <class T>
concept HasToString = requires(const T& key) {
    { ToString(key) } -> std::convertible_to<std::string_view>;
};

template <class T>
std::string IntegerText(T value) {
    if constexpr (std::is_signed_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else {
        return std::to_string(static_cast<unsigned long long>(value));
    }
}

}  // namespace Detail

template <class TKey>
std::string KeyText(const TKey& key) {
    if constexpr (Detail::HasToString<TKey>) {
        return std::string(std::string_view(ToString(key)));
    } else if constexpr (std::is_enum_v<TKey>) {
        return Detail::IntegerText(static_cast<std::underlying_type_t<TKey>>(key));
    } else if constexpr (std::is_integral_v<TKey>) {
        return Detail::IntegerText(key);
    } else if constexpr (std::is_convertible_v<const TKey&, std::string_view>) {
        return std::string(std::string_view(key));
    } else {
        static_assert(std::is_enum_v<TKey>, "declare ToString(key) next to the key type");
        return {};
    }
}

}  // namespace Gantry
