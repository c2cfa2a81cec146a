#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Synthesizer.h"

using namespace Engine;

namespace {

constexpr int Rate = 8000;

// Sign changes in samples [from, to): twice the frequency per second.
int Crossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        count += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f) ? 1 : 0;
    }
    return count;
}

SynthVoice Steady(SynthWave wave, float hz) {
    SynthVoice layer;
    layer.Wave = wave;
    layer.Frequency = {hz, hz};
    layer.Attack = 0.1f;
    layer.Decay = 0.2f;
    layer.Sustain = 0.5f;
    layer.Hold = 0.3f;
    layer.Release = 0.4f;
    return layer;
}

}  // namespace

TEST(Synthesizer, EnvelopeRisesDecaysHoldsAndReleasesToSilence) {
    const SynthVoice layer = Steady(SynthWave::Square, 100.0f);
    struct Case {
        float T;
        float Level;
    };
    // attack 0.1, decay 0.2 to 0.5, hold 0.3, release 0.4: silent from 1.0 s.
    for (const Case& c : std::vector<Case>{{-0.1f, 0.0f},
                                           {0.0f, 0.0f},
                                           {0.05f, 0.5f},
                                           {0.1f, 1.0f},
                                           {0.2f, 0.75f},
                                           {0.3f, 0.5f},
                                           {0.45f, 0.5f},
                                           {0.8f, 0.25f},
                                           {1.0f, 0.0f},
                                           {2.0f, 0.0f}}) {
        EXPECT_NEAR(Synthesizer::Envelope(layer, c.T), c.Level, 1e-4f) << c.T;
    }
    // The rendered square wave carries the envelope: |sample| = tanh(gain × level).
    std::vector<float> samples = Synthesizer::Render(std::span(&layer, 1), 1.0f, Rate);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(Rate * 1.0f));
    for (float t : {0.05f, 0.2f, 0.45f, 0.8f}) {
        auto at = static_cast<std::size_t>(t * Rate) + 1;  // clear of a sample that sits on a step
        EXPECT_NEAR(std::abs(samples[at]),
                    std::tanh(layer.Gain * Synthesizer::Envelope(layer, (at + 0.0f) / Rate)), 2e-3f)
            << t;
    }
}

TEST(Synthesizer, RenderingIsTheSameEveryTimeAndEachNoiseLayerHasItsOwnNoise) {
    SynthVoice noise = Steady(SynthWave::Noise, 100.0f);
    noise.Filter = SynthFilterType::LowPass;
    noise.Cutoff = {4000.0f, 200.0f};
    std::vector<SynthVoice> layers{noise, noise};
    layers[1].Start = 0.5f;
    std::vector<float> first = Synthesizer::Render(layers, 1.0f, Rate);
    EXPECT_EQ(first, Synthesizer::Render(layers, 1.0f, Rate));
    // The second layer alone, a second render: the same noise would make the
    // halves 0..0.5 s of each layer equal.
    std::vector<float> one = Synthesizer::Render(std::span(&noise, 1), 1.0f, Rate);
    const std::size_t offset = Rate / 2;
    int equal = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        equal += first[offset + i] - one[offset + i] == one[i] ? 1 : 0;
    }
    EXPECT_LT(equal, static_cast<int>(offset / 10));
}

TEST(Synthesizer, FrequencySweepsGoTheWayTheyAreAuthored) {
    for (bool up : {true, false}) {
        SynthVoice layer = Steady(SynthWave::Sine, 100.0f);
        layer.Frequency = up ? Vector2{200.0f, 1600.0f} : Vector2{1600.0f, 200.0f};
        layer.Attack = 0.0f;
        layer.Decay = 0.0f;
        layer.Sustain = 1.0f;
        layer.Hold = 1.0f;
        layer.Release = 0.0f;
        std::vector<float> samples = Synthesizer::Render(std::span(&layer, 1), 1.0f, Rate);
        const std::size_t tenth = samples.size() / 10;
        // Exponential sweep: 200 Hz near the start (some 40 crossings in 0.1 s),
        // 1600 Hz near the end (some 300).
        const int first = Crossings(samples, 0, tenth);
        const int last = Crossings(samples, samples.size() - tenth, samples.size());
        EXPECT_NEAR(up ? first : last, 48, 12) << up;
        EXPECT_NEAR(up ? last : first, 300, 40) << up;
    }
}

TEST(Synthesizer, APatternIsALoopOfExactlyItsStepsWhoseTailsWrapToTheStart) {
    SynthVoice layer = Steady(SynthWave::Square, 100.0f);
    layer.Attack = 0.0f;
    layer.Decay = 0.0f;
    layer.Sustain = 1.0f;
    layer.Hold = 0.3f;
    layer.Release = 0.0f;
    layer.Step = 0.25f;
    // Rest, rest, rest, then a note at 0.8 s whose 0.3 s run 0.1 s past the loop's end.
    layer.Start = 0.05f;
    layer.Notes = {std::nullopt, std::nullopt, std::nullopt, 0.0f};
    std::vector<float> samples = Synthesizer::Render(std::span(&layer, 1), 1.0f, Rate);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(Rate));
    EXPECT_NE(samples[Rate / 20], 0.0f);      // 0.05 s: the wrapped tail
    EXPECT_EQ(samples[Rate * 3 / 20], 0.0f);  // 0.15 s: past it
    EXPECT_EQ(samples[Rate / 2], 0.0f);       // 0.5 s: a rest
    EXPECT_NE(samples[Rate * 9 / 10], 0.0f);  // 0.9 s: the note
}
