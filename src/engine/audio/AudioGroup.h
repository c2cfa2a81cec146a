#pragma once
#include <cstdint>

namespace Engine {

// The mixer group a source plays into; each group follows one exposed
// decibel parameter of the mixer.
enum class AudioGroup : std::uint8_t { Music, Sound };

}  // namespace Engine
