#pragma once
// The text form of a state key in messages. An enumeration names its
// enumerators by declaring, in its own namespace,
//     std::string_view ToString(MyKey key);   // empty for a value it does not name
// which is found by argument-dependent lookup. An enumeration without one is
// not a key at all: a message that said "key 1" would leave the reader to
// count enumerators. Integers print their value, string-like keys themselves.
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

// A type whose values KeyText can name.
template <class TKey>
concept NamedKey = Detail::HasToString<TKey> || std::is_integral_v<TKey> ||
    (!std::is_enum_v<TKey> && std::is_convertible_v<const TKey&, std::string_view>);

template <NamedKey TKey>
std::string KeyText(const TKey& key) {
    if constexpr (Detail::HasToString<TKey>) {
        std::string_view name = ToString(key);
        if constexpr (std::is_enum_v<TKey>) {
            // A value outside the enumeration still says which one it was.
            if (name.empty()) {
                return Detail::IntegerText(static_cast<std::underlying_type_t<TKey>>(key));
            }
        }
        return std::string(name);
    } else if constexpr (std::is_integral_v<TKey>) {
        return Detail::IntegerText(key);
    } else {
        return std::string(std::string_view(key));
    }
}

}  // namespace Gantry
