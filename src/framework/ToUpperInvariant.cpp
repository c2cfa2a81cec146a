/*
 * Works on a copy, byte by byte, changing only a to z, so UTF-8 multibyte sequences survive.
 */
#include "framework/ToUpperInvariant.h"

namespace Gantry {

std::string ToUpperInvariant(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

}  // namespace Gantry
