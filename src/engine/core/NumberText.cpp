#include "engine/core/NumberText.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Engine::NumberText {

namespace {

constexpr int SignificantDigits = 7;

// The value's 7 significant digits and the power of ten of the first one.
struct Digits {
    bool Negative = false;
    std::array<int, SignificantDigits> Values{};
    int Exponent = 0;
};

Digits SevenDigits(float value) {
    Digits digits;
    digits.Negative = std::signbit(value);
    if (value == 0.0f) {
        return digits;
    }
    // "d.dddddde±XX": printf rounds the exact binary value to 7 digits.
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", SignificantDigits - 1, static_cast<double>(std::fabs(value)));
    const char* p = text;
    for (int i = 0; i < SignificantDigits; ++i, ++p) {
        if (*p == '.') {
            ++p;
        }
        digits.Values[i] = *p - '0';
    }
    assert(*p == 'e');
    digits.Exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
    return digits;
}

std::string_view Write(std::span<char, BufferSize> buffer, std::string_view text) {
    text.copy(buffer.data(), text.size());
    return {buffer.data(), text.size()};
}

}  // namespace

std::string_view Fixed(float value, int minDecimals, int maxDecimals, std::span<char, BufferSize> buffer) {
    assert(0 <= minDecimals && minDecimals <= maxDecimals && maxDecimals <= MaxDecimals);
    if (std::isnan(value)) {
        return Write(buffer, "NaN");
    }
    if (std::isinf(value)) {
        return Write(buffer, value > 0.0f ? "Infinity" : "-Infinity");
    }
    const Digits digits = SevenDigits(value);

    // One decimal digit per place, from 10^top down to 10^-maxDecimals, with a
    // spare place in front for a carry out of the top.
    const int top = digits.Exponent > 0 ? digits.Exponent : 0;
    const int places = top + maxDecimals + 1;
    std::array<int, 40 + MaxDecimals + 1> place{};  // floats stay below 10^39
    auto digitAt = [&](int power) {
        const int index = digits.Exponent - power;
        return index >= 0 && index < SignificantDigits ? digits.Values[index] : 0;
    };
    for (int i = 0; i < places; ++i) {
        place[i + 1] = digitAt(top - i);
    }
    // Half up on the first digit dropped.
    if (digitAt(-maxDecimals - 1) >= 5) {
        int i = places;
        while (place[i] == 9) {
            place[i--] = 0;
        }
        ++place[i];
    }

    int first = place[0] != 0 ? 0 : 1;
    const int point = places + 1 - maxDecimals;  // index of the first decimal
    while (first < point - 1 && place[first] == 0) {
        ++first;
    }
    int last = places;
    while (last >= point + minDecimals && place[last] == 0) {
        --last;
    }
    bool zero = true;
    for (int i = first; i <= places; ++i) {
        zero = zero && place[i] == 0;
    }

    std::size_t length = 0;
    if (digits.Negative && !zero) {
        buffer[length++] = '-';
    }
    for (int i = first; i <= last; ++i) {
        if (i == point) {
            buffer[length++] = '.';
        }
        buffer[length++] = static_cast<char>('0' + place[i]);
    }
    return {buffer.data(), length};
}

std::string Fixed(float value, int minDecimals, int maxDecimals) {
    std::array<char, BufferSize> buffer;
    return std::string(Fixed(value, minDecimals, maxDecimals, buffer));
}

}  // namespace Engine::NumberText
