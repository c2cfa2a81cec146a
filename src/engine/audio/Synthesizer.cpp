/*
 * Turns the layers of a sound into one buffer of mono samples. Render sizes the buffer from
 * Length, then AddNote adds each note to it sample by sample: oscillator, optional filter,
 * envelope and gain. Phase, filter state and noise state are local to a note, so notes share
 * nothing but the output buffer. The soft limit runs last, over the finished sum.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {

constexpr double TwoPi = 6.283185307179586;

bool IsLoop(const SynthVoice& layer) {
    return !layer.Notes.empty();
}

float PatternLength(const SynthVoice& layer) {
    return layer.Step * static_cast<float>(layer.Notes.size());
}

// A value swept exponentially from `range.x` to `range.y` over `sweep` seconds.
double Swept(const Vector2& range, double t, double sweep) {
    // Past the end of the sweep the progress stays at 1 and the value holds. From 1000 to 4000
    // over 1 s, half a second gives 1000 * 4^0.5 = 2000.
    if (sweep <= 0.0 || range.x == range.y) {
        return range.x;
    }
    double progress = std::min(1.0, t / sweep);
    return range.x * std::pow(static_cast<double>(range.y) / range.x, progress);
}

// A plain xorshift: the same noise on every machine and every run.
struct Noise {
    // Must not start at zero, because the shifts and xors would then give zero for ever; AddNote
    // replaces a zero seed.
    std::uint32_t State;
    float Next() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and subtracting 1 centres the noise on
        // zero.
        return static_cast<float>(State) / 2147483648.0f - 1.0f;
    }
};

// Biquad coefficients after the well-known cookbook formulas, recomputed
// as the cutoff sweeps.
struct Biquad {
    double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    // The last two inputs and outputs. Set leaves them alone, so the filter runs on smoothly when
    // its cutoff changes in the middle of a note.
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;

    void Set(SynthFilterType type, double cutoff, double q, int sampleRate) {
        // Keeps the cutoff below half the sample rate, where the formulas stop working: at 44100
        // Hz the upper bound is 19845 Hz.
        double w = TwoPi * std::clamp(cutoff, 10.0, 0.45 * sampleRate) / sampleRate;
        double alpha = std::sin(w) / (2.0 * q);
        double c = std::cos(w);
        double a0 = 1.0 + alpha;
        switch (type) {
            case SynthFilterType::HighPass:
                B0 = (1.0 + c) / 2.0;
                B1 = -(1.0 + c);
                B2 = B0;
                break;
            case SynthFilterType::BandPass:
                B0 = alpha;
                B1 = 0.0;
                B2 = -alpha;
                break;
            // The low pass. OnePole does not come here, since AddNote computes that filter itself.
            default:
                B0 = (1.0 - c) / 2.0;
                B1 = 1.0 - c;
                B2 = B0;
                break;
        }
        // All coefficients are divided by a0 so that Process needs no factor for the current
        // output.
        B0 /= a0;
        B1 /= a0;
        B2 /= a0;
        A1 = -2.0 * c / a0;
        A2 = (1.0 - alpha) / a0;
    }
    double Process(double x) {
        double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1;
        X1 = x;
        Y2 = Y1;
        Y1 = y;
        return y;
    }
};

double Oscillator(SynthWave wave, double phase, float duty, Noise& noise) {
    switch (wave) {
        case SynthWave::Sine:
            return std::sin(TwoPi * phase);
        case SynthWave::Square:
            return phase < duty ? 1.0 : -1.0;
        case SynthWave::Saw:
            return 2.0 * phase - 1.0;
        case SynthWave::Triangle:
            // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back to -1, so periods join
            // without a jump.
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case SynthWave::Noise:
            return noise.Next();
    }
    return 0.0;
}

// Adds one note of `layer`, starting at `start` seconds, `semitones` above
// its frequency. Samples past the end wrap when `wrap` (a loop).
void AddNote(const SynthVoice& layer, double start, float semitones, std::uint32_t seed, bool wrap,
             int sampleRate, std::vector<float>& out) {
    // Twelve semitones double the frequency: 12 gives a factor of 2 and -12 gives 0.5. The filter
    // cutoff does not follow this pitch.
    const double pitch = std::pow(2.0, semitones / 12.0);
    const double sweep = layer.SweepTime > 0.0f ? layer.SweepTime : layer.NoteLength();
    const auto first = static_cast<std::int64_t>(std::llround(start * sampleRate));
    const auto count = static_cast<std::int64_t>(std::ceil(layer.NoteLength() * sampleRate));
    const auto size = static_cast<std::int64_t>(out.size());
    Noise noise{seed == 0 ? 0x9e3779b9u : seed};
    Biquad biquad;
    double onePole = 0.0;
    double phase = 0.0;
    // Coefficients change slowly: every 32 samples is smooth enough.
    constexpr int FilterEvery = 32;
    double onePoleAlpha = 1.0;
    // The exponential sweep as a constant factor per sample, until it ends.
    const auto sweepSamples = static_cast<std::int64_t>(sweep * sampleRate);

    // One multiplication per sample replaces a power per sample. From 440 to 880 Hz over 100
    // samples the factor is 2^(1/100), and applying it 100 times doubles the frequency.
    const double sweepFactor =
        sweepSamples > 0
            ? std::pow(static_cast<double>(layer.Frequency.y) / layer.Frequency.x, 1.0 / sweepSamples)
            : 1.0;
    double frequency = layer.Frequency.x * pitch;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        if (layer.Filter != SynthFilterType::None && i % FilterEvery == 0) {
            double cutoff = Swept(layer.Cutoff, t, sweep);
            if (layer.Filter == SynthFilterType::OnePole) {
                // The share of the distance to the input that the filter covers in each sample:
                // close to 0 for a low cutoff, closer to 1 for a high one.
                onePoleAlpha = 1.0 - std::exp(-TwoPi * cutoff / sampleRate);
            } else {
                biquad.Set(layer.Filter, cutoff, layer.Resonance, sampleRate);
            }
        }
        double value = Oscillator(layer.Wave, phase, layer.Duty, noise);
        phase += frequency / sampleRate;
        // Oscillator expects a phase from 0 up to 1, so whole periods are dropped.
        phase -= std::floor(phase);
        if (i < sweepSamples) {
            frequency *= sweepFactor;
        }
        if (layer.Filter == SynthFilterType::OnePole) {
            onePole += onePoleAlpha * (value - onePole);
            value = onePole;
        } else if (layer.Filter != SynthFilterType::None) {
            value = biquad.Process(value);
        }
        std::int64_t at = first + i;
        if (at >= size) {
            if (!wrap || size == 0) {
                break;
            }
            // In a loop of 1000 samples, position 1030 lands on 30. The modulo also covers a note
            // that is longer than the whole loop.
            at %= size;
        }
        out[static_cast<std::size_t>(at)] +=
            static_cast<float>(value * layer.Gain * Synthesizer::Envelope(layer, static_cast<float>(t)));
    }
}

}  // namespace

float Synthesizer::Envelope(const SynthVoice& layer, float t) {
    if (t < 0.0f) {
        return 0.0f;
    }
    // Each stage subtracts the length of the one before, so t counts from the start of the current
    // stage. A stage of zero length fails its test and is skipped, which also avoids dividing by
    // zero. With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 is halfway through the decay and
    // gives 0.75.
    if (t < layer.Attack) {
        return t / layer.Attack;
    }
    t -= layer.Attack;
    if (t < layer.Decay) {
        return 1.0f - (1.0f - layer.Sustain) * (t / layer.Decay);
    }
    t -= layer.Decay;
    if (t < layer.Hold) {
        return layer.Sustain;
    }
    t -= layer.Hold;
    if (t < layer.Release) {
        return layer.Sustain * (1.0f - t / layer.Release);
    }
    return 0.0f;
}

float Synthesizer::Length(std::span<const SynthVoice> layers) {
    float loop = 0.0f;
    float length = 0.0f;
    for (const SynthVoice& layer : layers) {
        if (IsLoop(layer)) {
            loop = std::max(loop, PatternLength(layer));
        } else {
            length = std::max(length, layer.Start + layer.NoteLength());
        }
    }
    // One layer with a pattern sets the length for the whole sound: 8 notes with a step of 0.25 s
    // make 2 s, however long the other layers last.
    return loop > 0.0f ? loop : length;
}

std::vector<float> Synthesizer::Render(std::span<const SynthVoice> layers, float gain, int sampleRate) {
    const float length = Length(layers);
    std::vector<float> out(static_cast<std::size_t>(std::ceil(length * static_cast<float>(sampleRate))),
                           0.0f);
    const bool loop = std::any_of(layers.begin(), layers.end(), IsLoop);
    std::uint32_t seed = 1;
    for (const SynthVoice& layer : layers) {
        ++seed;
        if (!IsLoop(layer)) {
            // A layer without a pattern still wraps when another layer makes the sound a loop, so
            // its tail is not cut off at the end.
            AddNote(layer, layer.Start, 0.0f, seed * 2654435761u, loop, sampleRate, out);
            continue;
        }
        for (std::size_t n = 0; n < layer.Notes.size(); ++n) {
            if (layer.Notes[n]) {
                // The note's index goes into the seed, so the noise notes of one pattern differ
                // from each other but stay the same on every run.
                AddNote(layer, layer.Start + layer.Step * static_cast<double>(n), *layer.Notes[n],
                        (seed + static_cast<std::uint32_t>(n)) * 2654435761u, true, sampleRate, out);
            }
        }
    }
    // A soft limit keeps loud stacks of layers from clipping hard.
    for (float& sample : out) {
        // Small values pass almost unchanged and large ones approach 1: 0.5 becomes about 0.46,
        // and 2 about 0.96.
        sample = std::tanh(sample * gain);
    }
    return out;
}

}  // namespace Engine
