#pragma once
#include <cstddef>
#include <string_view>

namespace Engine {

// Reads code points from UTF-8 text, one at a time, without allocating. A
// malformed or truncated sequence, an overlong form or a surrogate reads as
// U+FFFD and skips one byte, so bad text shows a marker instead of stopping.
class Utf8Reader {
public:
    static constexpr char32_t Replacement = 0xFFFD;

    explicit Utf8Reader(std::string_view text) : _text(text) {}

    // False once the text is used up.
    bool Next(char32_t& codepoint) {
        if (_index >= _text.size()) {
            return false;
        }
        auto byte = [this](std::size_t i) { return static_cast<unsigned char>(_text[i]); };
        unsigned char lead = byte(_index);
        if (lead < 0x80) {
            codepoint = lead;
            ++_index;
            return true;
        }
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        char32_t value = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
        bool valid = length != 0 && lead < 0xF8 && _index + length <= _text.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            unsigned char next = byte(_index + i);
            valid = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3Fu);
        }
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && value >= Smallest[length] && value <= 0x10FFFF &&
            !(value >= 0xD800 && value <= 0xDFFF)) {
            codepoint = value;
            _index += length;
        } else {
            codepoint = Replacement;
            ++_index;
        }
        return true;
    }

private:
    std::string_view _text;
    std::size_t _index = 0;
};

}  // namespace Engine
