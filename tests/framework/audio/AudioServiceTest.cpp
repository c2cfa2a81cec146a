#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Scene.h"
#include "framework/audio/AudioService.h"
#include "framework/audio/AudioSound.h"

using namespace Engine;
using Gantry::AudioService;

namespace {

// The member order matters: the device is provided to the context before the scene is built on it,
// and both sources exist before the constructor hands them to the service.
struct AudioWorld {
    AudioDevice device{AudioDevice::Options{true, "", 16, 44100}};
    EngineContext context;
    bool provided = (context.Provide(device), true);
    Scene scene{context};
    GameObject& object = scene.CreateGameObject("Audio");
    AudioSource& music = object.AddComponent<AudioSource>();
    AudioSource& sound = object.AddComponent<AudioSource>();
    AudioService& service = object.AddComponent<AudioService>();

    AudioWorld() { service.SetReferences(device.Mixer(), music, sound); }

    float Level(const char* name) {
        // Starts at a level that no test expects, so a lookup that writes nothing cannot pass for
        // 0 or -80 decibels.
        float decibels = 1.0f;
        device.Mixer().GetFloat(name, decibels);
        return decibels;
    }
};

std::shared_ptr<AudioClip> Tone(const char* name) {
    // 4410 samples at a rate of 44100 make a tenth of a second of constant level.
    std::vector<float> samples(4410, 0.25f);
    return AudioClip::FromSamples(name, samples, 44100);
}

// Records what would be played.
class RecordingAudio final : public Gantry::IAudioService {
public:
    void BindMusic(const IReadOnlyReactiveProperty<bool>&) override {}
    void BindSound(const IReadOnlyReactiveProperty<bool>&) override {}
    void PlayMusic(std::shared_ptr<const AudioClip>, float) override {}
    void PlaySound(const AudioClip& clip, float volume) override {
        // Keeps only the address, so the caller must hold the clip for as long as the records are
        // compared.
        Clips.push_back(&clip);
        Volumes.push_back(volume);
    }
    std::vector<const AudioClip*> Clips;
    std::vector<float> Volumes;
};

}  // namespace

TEST(AudioService, SettingsMuteAndUnmuteTheirChannelsAndOnlyTheLastBindingCounts) {
    AudioWorld world;
    ReactiveProperty<bool> first(true);
    ReactiveProperty<bool> second(false);
    world.service.BindMusic(first);
    EXPECT_EQ(world.Level("MusicVolume"), 0.0f);
    world.service.BindMusic(second);  // off at once
    EXPECT_EQ(world.Level("MusicVolume"), -80.0f);
    // The replaced setting ends on true, so if it were still connected the level would be back at
    // 0 instead of -80.
    first.SetValue(false);
    first.SetValue(true);
    EXPECT_EQ(world.Level("MusicVolume"), -80.0f);
    second.SetValue(true);
    EXPECT_EQ(world.Level("MusicVolume"), 0.0f);

    ReactiveProperty<bool> sounds(false);
    // A setting that is already off mutes the sound channel when bound, without waiting for a
    // change.
    world.service.BindSound(sounds);
    EXPECT_EQ(world.Level("SoundVolume"), -80.0f);
}

TEST(AudioService, PlayMusicRestartsWithTheNewClipAndVolume) {
    AudioWorld world;
    auto a = Tone("a");
    auto b = Tone("b");
    world.service.PlayMusic(a, 0.5f);
    world.service.PlayMusic(b, 0.8f);
    EXPECT_EQ(world.music.Clip(), b);
    EXPECT_FLOAT_EQ(world.music.Volume(), 0.8f);
}

TEST(AudioSound, NoClipsPlaysNothingAndDrawsNothingOneClipAlwaysPlaysInRange) {
    RecordingAudio audio;
    Random::Shared().Seed(9);
    Gantry::AudioSound empty;
    empty.Play(audio);
    EXPECT_TRUE(audio.Clips.empty());
    // A generator with the same seed gives the same next number only if the shared one has not
    // advanced since it was seeded.
    Random reference(9);
    EXPECT_EQ(Random::Shared().NextUInt(), reference.NextUInt());  // nothing was drawn

    auto clip = Tone("shot");
    Gantry::AudioSound shot{{clip}, {0.4f, 0.6f}};
    for (int i = 0; i < 20; ++i) {
        shot.Play(audio);
    }
    for (std::size_t i = 0; i < audio.Clips.size(); ++i) {
        EXPECT_EQ(audio.Clips[i], clip.get());
        EXPECT_GE(audio.Volumes[i], 0.4f);
        EXPECT_LE(audio.Volumes[i], 0.6f);
    }
    // The loop above checks whatever was recorded, even nothing, so the count proves that all 20
    // calls played.
    EXPECT_EQ(audio.Clips.size(), 20u);
}
