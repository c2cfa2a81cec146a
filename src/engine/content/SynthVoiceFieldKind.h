#pragma once
// How a layer of a sound recipe is authored: an object
//   {"wave": "sine" | "square" | "saw" | "triangle" | "noise",   required
//    "frequency": 440 or [start, end] (Hz, 20..20000; required but for noise),
//    "sweep": seconds of the frequency and cutoff sweeps (0: the whole note),
//    "duty": 0.05..0.95 (square), "gain": 0..1, "start": seconds,
//    "attack", "decay", "hold", "release": seconds (0..30), "sustain": 0..1,
//    "filter": {"type": "onepole" | "lowpass" | "highpass" | "bandpass",
//               "cutoff": Hz or [start, end] (20..20000), "resonance": 0.1..20},
//    "step": seconds between notes (0.02..4), "notes": [semitones or null]}
// A note must sound: its attack, decay, hold and release cannot all be 0.
#include <nlohmann/json_fwd.hpp>

#include "engine/audio/SynthVoice.h"
#include "engine/content/FieldKind.h"

namespace Engine {

template <>
struct FieldKind<SynthVoice> {
    using Decoded = SynthVoice;
    static constexpr bool ReferencesObjects = false;

    Decoded Read(const nlohmann::json& json, ReadContext& context) const;
    const SynthVoice& Resolve(const Decoded& decoded, const BuiltObjects&) const { return decoded; }
};

}  // namespace Engine
