#pragma once
// SynthVoice: one layer of a synthesised sound, as authored in a sound
// recipe. An oscillator (or noise) whose frequency sweeps exponentially from
// its start to its end value, shaped by an ADSR envelope, optionally through
// a filter whose cutoff sweeps the same way. A pattern repeats the layer as
// notes (semitones above the frequency) on a fixed step, for short loops.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };
enum class SynthFilterType { None, OnePole, LowPass, HighPass, BandPass };

struct SynthVoice {
    SynthWave Wave = SynthWave::Sine;
    // Hz at the start and at the end of the sweep; unused by noise.
    Vector2 Frequency{440.0f, 440.0f};
    // Seconds the frequency and cutoff take to reach their end values; 0:
    // the whole note.
    float SweepTime = 0.0f;
    // Fraction of a period the square wave is high.
    float Duty = 0.5f;
    float Gain = 0.5f;
    // Seconds after the sound's start.
    float Start = 0.0f;
    // Envelope: seconds up to full level, seconds down to Sustain (0..1),
    // seconds held there, then seconds of release to silence.
    float Attack = 0.005f;
    float Decay = 0.1f;
    float Sustain = 0.0f;
    float Hold = 0.0f;
    float Release = 0.05f;
    SynthFilterType Filter = SynthFilterType::None;
    Vector2 Cutoff{1000.0f, 1000.0f};
    float Resonance = 0.707f;
    // Seconds between the notes of the pattern; each note is a semitone
    // offset, or absent for a rest. Empty: one note.
    float Step = 0.25f;
    std::vector<std::optional<float>> Notes;

    // Seconds from the start of a note to the end of its release.
    float NoteLength() const { return Attack + Decay + Hold + Release; }
};

}  // namespace Engine
