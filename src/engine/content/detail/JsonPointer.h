#pragma once
#include <string>
#include <string_view>

namespace Engine::detail {

// Appends "/token" to a JSON pointer, escaping '~' and '/' as the format
// wants ("Body/Gun" becomes "/Body~1Gun").
inline void AppendPointerToken(std::string& pointer, std::string_view token) {
    pointer += '/';
    for (char c : token) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

}  // namespace Engine::detail
