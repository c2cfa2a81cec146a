#pragma once
// Invariant number text for what players read: prices, percentages, the frame
// time. A 32-bit float is first taken to 7 significant digits (correctly
// rounded from its exact binary value), then rounded half away from zero at
// the last decimal kept, on those decimal digits themselves; reading the
// 7 digits back into a double instead would put 2.0035 just below the half
// and print 2.003. Trailing zeros beyond the minimum go, and so does a bare
// decimal point:
//     Fixed(v, 0, 3)  is "0.###"   (1.2345 → "1.235", 2.0 → "2")
//     Fixed(v, 1, 1)  is "0.0"     (16.65 → "16.7")
//     Fixed(v, 0, 0)  is "0."      (59.5 → "60")
// A value that rounds to zero prints without a sign; NaN and the infinities
// print "NaN", "Infinity" and "-Infinity".
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Engine::NumberText {

// Room for any float with up to MaxDecimals decimals, sign and point included.
inline constexpr int MaxDecimals = 9;
inline constexpr std::size_t BufferSize = 64;

// Writes into `buffer` and returns the text, which lives as long as the buffer.
// 0 <= minDecimals <= maxDecimals <= MaxDecimals.
std::string_view Fixed(float value, int minDecimals, int maxDecimals, std::span<char, BufferSize> buffer);
std::string Fixed(float value, int minDecimals, int maxDecimals);

}  // namespace Engine::NumberText
