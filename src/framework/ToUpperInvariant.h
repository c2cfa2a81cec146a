#pragma once
#include <string>
#include <string_view>

namespace Gantry {

// Upper-cases ASCII letters only and leaves every other byte alone, whatever
// the device's language: "LevelIndex" is always "LEVELINDEX", never with a
// dotted capital I. Preference keys are formed with it.
std::string ToUpperInvariant(std::string_view text);

}  // namespace Gantry
