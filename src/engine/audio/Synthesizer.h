#pragma once
// Synthesizer: renders sound recipes into samples once, when content loads;
// nothing is synthesised while the game plays. Rendering is deterministic:
// noise comes from a generator seeded by the layer's position in the recipe,
// never from the game's random source.
#include <span>
#include <vector>

#include "engine/audio/SynthVoice.h"

namespace Engine {

class Synthesizer {
public:
    // Mono samples in -1..1. A sound with a pattern is a loop: it lasts
    // exactly its longest pattern (a layer's start only shifts it), and
    // whatever runs past the end wraps to the start so that the loop joins
    // without a click. Otherwise it lasts
    // until its last layer has been released.
    static std::vector<float> Render(std::span<const SynthVoice> layers, float gain, int sampleRate);

    // The envelope's level (0..1) `t` seconds after a note started.
    static float Envelope(const SynthVoice& layer, float t);
    // Seconds the rendered sound lasts.
    static float Length(std::span<const SynthVoice> layers);
};

}  // namespace Engine
