/*
 * Plays generated tones through a headless device, whose silent output runs in real time, so the
 * tests either poll with WaitFor or sleep for a known span. World ties a device to a scene through
 * the context, and a source added to that scene plays on that device. Some tests go through the
 * source, others call the device directly to hold a voice handle they can query. The last two
 * repeat the source's calls with a device that did not open and with no device at all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ScratchFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

constexpr int SampleRate = 22050;

// A 440 Hz sine at a quarter of full level. The sample count is cut to a whole number: 0.05 s
// gives 1102.5, so 1102 samples, which is why the tests compare lengths with a tolerance.
std::shared_ptr<AudioClip> Tone(float seconds, const char* name = "tone") {
    std::vector<float> samples(static_cast<std::size_t>(seconds * SampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.25f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / SampleRate);
    }
    return AudioClip::FromSamples(name, samples, SampleRate);
}

// Waits on the wall clock: the silent output plays in real time.
template <class Predicate>
bool WaitFor(Predicate done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    // A steady clock is not moved by changes to the system time, so the limit holds.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Giving up returns false, so a sound that does not end fails the caller's check instead
        // of hanging the run.
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

AudioDevice::Options Headless(int voices = 32) {
    AudioDevice::Options options;
    options.Headless = true;
    options.Voices = voices;
    return options;
}

// Members are built in the order they are declared: the device, then the context that offers it,
// then the scene and its source. They are destroyed in reverse, so the scene and its source are
// gone before the device. Keep this order when adding members.
struct World {
    AudioDevice device{Headless()};
    EngineContext context;
    // The comma expression runs Provide between building the context and building the scene; the
    // bool just gives that call a place among the members.
    bool provided = (context.Provide(device), true);
    Scene scene{context};
    AudioSource& source = scene.CreateGameObject("Speaker").AddComponent<AudioSource>();
};

}  // namespace

TEST(AudioSource, HeadlessDeviceOpensTheSilentOutput) {
    AudioDevice device(Headless());
    ASSERT_TRUE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "dummy");
    // Only one output at a time: a second device is a null one.
    AudioDevice second(Headless());
    EXPECT_FALSE(second.IsOpen());
}

TEST(AudioSource, GeneratedClipPlaysThenStopsAtItsEnd) {
    World world;
    ASSERT_TRUE(world.device.IsOpen());
    auto clip = Tone(0.05f);
    EXPECT_NEAR(clip->Length(), 0.05f, 1e-3f);
    world.source.SetClip(clip);
    world.source.Play();
    EXPECT_TRUE(world.source.IsPlaying());
    EXPECT_EQ(world.source.PlayingVoices(), 1);
    // The clip lasts 0.05 s and the limit is 5 s, which leaves room for a slow machine.
    EXPECT_TRUE(WaitFor([&] { return !world.source.IsPlaying(); }));
    EXPECT_EQ(world.source.PlayingVoices(), 0);
}

TEST(AudioSource, TheOutputFollowsTheGroupPitch) {
    // Slow motion lowers the pitch of what the speakers play, not only of the
    // offline mix: at a quarter of the rate a clip lasts four times as long.
    World world;
    // At a quarter of the rate the 0.05 s clip takes about 0.2 s, so it must still be running
    // after the 100 ms sleep below.
    world.device.SetGroupPitch(AudioGroup::Sound, 0.25f);
    world.source.SetClip(Tone(0.05f));
    world.source.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // twice the clip's own length
    EXPECT_TRUE(world.source.IsPlaying());
    world.device.SetGroupPitch(AudioGroup::Sound, 1.0f);
    EXPECT_TRUE(WaitFor([&] { return !world.source.IsPlaying(); }));
}

TEST(AudioSource, LoopingClipPlaysUntilStopped) {
    World world;
    world.source.SetClip(Tone(0.02f));
    world.source.SetLoop(true);
    world.source.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // several lengths of the clip
    EXPECT_TRUE(world.source.IsPlaying());
    world.source.Stop();
    EXPECT_FALSE(world.source.IsPlaying());
}

TEST(AudioSource, OneShotsOverlapEachOtherAndTheClip) {
    World world;
    auto shot = Tone(2.0f, "shot");
    world.source.SetClip(Tone(2.0f, "music"));
    world.source.Play();
    world.source.PlayOneShot(*shot);
    world.source.PlayOneShot(*shot, 0.5f);
    // One voice for the clip and one for each shot. The tones last 2 s so that none runs out
    // during these checks.
    EXPECT_EQ(world.source.PlayingVoices(), 3);
    EXPECT_TRUE(world.source.IsPlaying());

    // Restarting the clip cuts only the clip's own playback.
    world.source.Play();
    // The new playback takes the place of the old one while both shots go on; without the cut
    // there would be four voices.
    EXPECT_EQ(world.source.PlayingVoices(), 3);
    // Unlike a restart, Stop ends the one-shots too.
    world.source.Stop();
    EXPECT_EQ(world.source.PlayingVoices(), 0);
}

TEST(AudioSource, OutputVolumeIsSourceTimesShotTimesGroupLevel) {
    World world;
    auto clip = Tone(2.0f);
    world.source.SetVolume(0.5f);
    world.source.SetClip(clip);
    world.source.Play();
    // Playing through the device gives the test a handle to one voice. The source is passed as its
    // owner, so later changes to the source's volume reach this voice: 0.5 x 0.5 x 1 = 0.25.
    AudioDevice::Voice shot = world.device.Play(*clip, &world.source, AudioGroup::Sound, 0.5f, 0.5f, false);
    ASSERT_TRUE(shot.IsValid());
    EXPECT_NEAR(world.device.OutputVolume(shot), 0.25f, 1.0f / 128);

    // -6.0206 dB is a factor of one half, which takes 0.25 down to 0.125.
    world.device.Mixer().SetFloat("SoundVolume", -6.0206f);
    EXPECT_NEAR(world.device.OutputVolume(shot), 0.125f, 1.0f / 128);
    world.device.Mixer().SetFloat("SoundVolume", -80.0f);
    EXPECT_EQ(world.device.OutputVolume(shot), 0.0f);
    EXPECT_TRUE(world.device.IsPlaying(shot));  // muted, not stopped

    world.device.Mixer().SetFloat("SoundVolume", 0.0f);
    world.source.SetVolume(1.0f);  // re-levels what already plays, keeping the shot's scale
    // Source 1.0, shot 0.5 and group 1.0 give 0.5.
    EXPECT_NEAR(world.device.OutputVolume(shot), 0.5f, 1.0f / 128);
    world.device.Mixer().SetFloat("MusicVolume", -80.0f);
    EXPECT_NEAR(world.device.OutputVolume(shot), 0.5f, 1.0f / 128);  // another group
}

TEST(AudioSource, DisablingTheSourceStopsItAndADisabledSourceDoesNotPlay) {
    World world;
    auto clip = Tone(2.0f);
    world.source.SetClip(clip);
    world.source.Play();
    world.source.PlayOneShot(*clip);
    world.source.SetEnabled(false);
    EXPECT_EQ(world.source.PlayingVoices(), 0);
    world.source.Play();
    world.source.PlayOneShot(*clip);
    EXPECT_EQ(world.source.PlayingVoices(), 0);
    // The clip set before disabling is still there, so Play works without another SetClip.
    world.source.SetEnabled(true);
    world.source.Play();
    EXPECT_TRUE(world.source.IsPlaying());
}

TEST(AudioSource, DestroyingTheSourceOrTheClipSilencesItsVoices) {
    World world;
    auto clip = Tone(2.0f);
    AudioDevice::Voice voice = world.device.Play(*clip, &world.source, AudioGroup::Sound, 1.0f, 1.0f, false);
    world.scene.Destroy(world.source.GetGameObject());
    // The voice is checked after this call, once the destruction asked for above has been carried
    // out.
    world.scene.ProcessDestroyed();
    EXPECT_FALSE(world.device.IsPlaying(voice));

    // With no owning source, the voice can be cut short here just by the end of its clip object.
    voice = world.device.Play(*clip, nullptr, AudioGroup::Sound, 1.0f, 1.0f, false);
    EXPECT_TRUE(world.device.IsPlaying(voice));
    // This drops the last reference, since the clip was never given to the source. The device must
    // stop the voice and not keep the clip alive; 2 s of sound rule out a natural end.
    clip.reset();
    EXPECT_FALSE(world.device.IsPlaying(voice));
}

TEST(AudioSource, AVoiceHandleReadsStoppedOnceItsChannelIsReused) {
    // A single voice forces the second sound onto the channel the first one left.
    AudioDevice device(Headless(1));
    auto clip = Tone(2.0f);
    AudioDevice::Voice first = device.Play(*clip, nullptr, AudioGroup::Sound, 1.0f, 1.0f, false);
    device.Stop(first);
    AudioDevice::Voice second = device.Play(*clip, nullptr, AudioGroup::Sound, 1.0f, 1.0f, false);
    EXPECT_EQ(second.Channel, first.Channel);
    // Both handles name the same channel, so a handle needs more than the channel number to tell
    // that its own sound is over. Otherwise the old handle would report the newer sound as its
    // own.
    EXPECT_FALSE(device.IsPlaying(first));
    EXPECT_TRUE(device.IsPlaying(second));
    // Every voice busy: the new sound is dropped.
    EXPECT_FALSE(device.Play(*clip, nullptr, AudioGroup::Sound, 1.0f, 1.0f, false).IsValid());
}

TEST(AudioSource, LoadsAWavFileAndReportsBadFiles) {
    AudioDevice device(Headless());
    Testing::ScratchFolder scratch("volley-audio-source");
    std::string path = (scratch.Path() / "silence.wav").string();
    {
        // 0.1 s of silence, 8 kHz, 8-bit mono.
        const unsigned char header[] = {
            'R', 'I', 'F', 'F', 68, 3, 0,  0,  'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0,  0, 1, 0,
            1,   0,   64,  31,  0,  0, 64, 31, 0,   0,   1,   0,   8,   0,   'd', 'a', 't', 'a', 32, 3, 0, 0};
        // The header announces 32 + 3 x 256 = 800 data bytes, one per sample, so 800 / 8000 Hz =
        // 0.1 s. Binary mode keeps the bytes from being translated.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        // Samples of 8 bits are unsigned in a WAV file, so silence is the midpoint 128, not 0.
        std::vector<char> silence(800, static_cast<char>(128));
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    }
    // The stream closed at the end of the block above, so the whole file is on disk by now.
    auto clip = AudioClip::Load(path, &device);
    EXPECT_NEAR(clip->Length(), 0.1f, 0.005f);
    // With the file removed, the same path serves as the missing file below.
    std::remove(path.c_str());

    try {
        AudioClip::Load(path, &device);
        FAIL() << "a missing file loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
}

TEST(AudioSource, NullDeviceAcceptsEveryCall) {
    AudioDevice::Options options;
    // A driver name that matches no output keeps the device from opening, yet the device is still
    // provided to the scene below.
    options.Driver = "no-such-output";
    AudioDevice device(options);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "");
    EngineContext context;
    context.Provide(device);
    Scene scene(context);
    auto& source = scene.CreateGameObject("Speaker").AddComponent<AudioSource>();
    auto clip = Tone(0.5f);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-3f);  // generated clips know their length even silent
    source.SetClip(clip);
    source.SetVolume(0.3f);
    source.Play();
    source.PlayOneShot(*clip);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlayingVoices(), 0);
    source.Stop();
    // The mixer takes levels even though there is no output to apply them to.
    EXPECT_TRUE(device.Mixer().SetFloat("MusicVolume", -80.0f));
}

TEST(AudioSource, ASourceWithoutAnyDeviceIsSilent) {
    Scene scene;
    auto& source = scene.CreateGameObject("Speaker").AddComponent<AudioSource>();
    auto clip = Tone(0.5f);
    source.SetClip(clip);
    source.Play();
    source.PlayOneShot(*clip);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_THROW(AudioClip::Load("no/such/file.wav", nullptr), std::runtime_error);
}
