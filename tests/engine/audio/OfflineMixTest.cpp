/*
 * Drives an offline device, which produces samples when Mix is called, so the results can be
 * compared number by number without waiting on a clock. Clips hold a constant 0.5 at the device's
 * own rate, which makes an expected sample a plain product of levels. The last test takes the
 * other way out: a recorder pulls frames from the device into a WAV file whose bytes are then read
 * back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavRecorder.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

constexpr int Rate = 44100;

AudioDevice::Options Offline() {
    AudioDevice::Options options;
    options.Offline = true;
    // The same rate as the clips, so at pitch 1 one clip sample becomes one output sample.
    options.Frequency = Rate;
    return options;
}

// A clip of `count` samples of 0.5.
std::shared_ptr<AudioClip> Flat(std::size_t count) {
    std::vector<float> samples(count, 0.5f);
    return AudioClip::FromSamples("flat", samples, Rate);
}

// Declaration order matters: the device is provided to the context before the scene and its source
// are built, and outlives them both.
struct World {
    AudioDevice device{Offline()};
    EngineContext context;
    bool provided = (context.Provide(device), true);
    Scene scene{context};
    AudioSource& source = scene.CreateGameObject("Speaker").AddComponent<AudioSource>();
    // Written with parentheses because braces around 100 would make a vector holding the single
    // value 100.
    std::vector<float> out = std::vector<float>(100);
};

}  // namespace

TEST(OfflineMix, OneShotsAddUpAtTheirLevelsAndEndWithTheirClip) {
    World world;
    ASSERT_TRUE(world.device.IsOffline());
    auto clip = Flat(150);
    world.source.SetVolume(0.5f);
    world.source.PlayOneShot(*clip, 1.0f);
    world.source.PlayOneShot(*clip, 0.5f);
    world.device.Mix(world.out);
    // Sample 0.5 x source volume 0.5 x shot scales 1.0 + 0.5 = 0.375.
    EXPECT_FLOAT_EQ(world.out[0], 0.5f * 0.5f * 1.5f);
    EXPECT_EQ(world.source.PlayingVoices(), 2);
    world.device.Mix(world.out);
    // The clip has 150 samples and the first buffer took 100, so the last 50 fill indexes 0 to 49
    // and index 50 is the first silent one.
    EXPECT_FLOAT_EQ(world.out[49], 0.375f);
    EXPECT_FLOAT_EQ(world.out[50], 0.0f);
    EXPECT_EQ(world.source.PlayingVoices(), 0);
}

TEST(OfflineMix, HalfThePitchPlaysTwiceAsLongAndAMutedGroupIsSilent) {
    World world;
    auto clip = Flat(100);
    world.source.SetPitch(0.5f);
    world.source.PlayOneShot(*clip);
    // At half the pitch 100 samples stretch over 200, which is two buffers; the third must start
    // silent.
    world.device.Mix(world.out);
    world.device.Mix(world.out);
    EXPECT_GT(world.out[90], 0.0f);
    world.device.Mix(world.out);
    EXPECT_EQ(world.out[0], 0.0f);

    world.device.Mixer().SetFloat("SoundVolume", -80.0f);
    world.source.SetPitch(1.0f);
    world.source.PlayOneShot(*clip);
    world.device.Mix(world.out);
    EXPECT_EQ(world.out, std::vector<float>(100, 0.0f));
    // Muted, not stopped: the voice still runs.
    EXPECT_EQ(world.source.PlayingVoices(), 1);
}

TEST(OfflineMix, ALoopWrapsAndAFreedClipStopsItsVoices) {
    World world;
    auto clip = Flat(30);
    world.source.SetClip(clip);
    world.source.SetLoop(true);
    world.source.Play();
    world.device.Mix(world.out);
    // The 30 samples wrap three times within the 100, and a gap at a seam would show up as a value
    // other than 0.5.
    EXPECT_EQ(world.out, std::vector<float>(100, 0.5f));
    // The source has to let go of the clip first, or the reset below would not free it.
    world.source.SetClip(nullptr);
    clip.reset();
    world.device.Mix(world.out);
    EXPECT_EQ(world.out, std::vector<float>(100, 0.0f));
    EXPECT_FALSE(world.source.IsPlaying());
}

// Two games in one process, each with its own offline device: a source plays
// on the device of its own scene's context, and the other mix stays silent.
TEST(OfflineMix, EachContextHearsOnlyTheSourcesOfItsOwnScenes) {
    World first;
    World second;
    // Offline devices can be open side by side, unlike the headless ones, where a second device
    // stays closed.
    ASSERT_TRUE(first.device.IsOpen());
    ASSERT_TRUE(second.device.IsOpen());
    auto clip = Flat(150);
    second.source.PlayOneShot(*clip);
    first.device.Mix(first.out);
    second.device.Mix(second.out);
    EXPECT_EQ(first.out, std::vector<float>(100, 0.0f));
    EXPECT_EQ(first.source.PlayingVoices(), 0);
    EXPECT_FLOAT_EQ(second.out[0], 0.5f);
    EXPECT_EQ(second.source.PlayingVoices(), 1);
}

TEST(OfflineMix, TheRecorderWritesExactlyASixtiethOfASecondAFrame) {
    // The process id and the test name keep runs going on at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("volley-wav-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
    // A frame is 735 samples at 44100, but 367.5 at 22050 and 733.33 at 44000. Cutting each frame
    // down on its own would give 7 x 367 = 2569 at 22050 instead of 2572, so the remainder has to
    // carry over.
    for (int rate : {44100, 22050, 44000}) {
        AudioDevice::Options options = Offline();
        options.Frequency = rate;
        AudioDevice device(options);
        {
            // The recorder lives in an inner block so that it is destroyed, and the file finished,
            // before the bytes are read.
            WavRecorder recorder(file, device);
            for (int frame = 0; frame < 7; ++frame) {
                recorder.RecordFrame();
            }
            // 7 frames hold 7/60 s whether or not the rate divides by 60.
            EXPECT_EQ(recorder.Samples(), static_cast<std::int64_t>(7) * rate / 60) << rate;
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        // A 44-byte header, then two bytes for each mono sample.
        ASSERT_EQ(bytes.size(), 44u + 2u * (7u * rate / 60)) << rate;
        // Header numbers are stored with the lowest byte first.
        auto u32 = [&](std::size_t at) {
            return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                   static_cast<std::uint32_t>(bytes[at + 3]) << 24;
        };
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        // The size at offset 4 leaves out the 8 bytes up to its own end; the one at offset 40
        // counts the sample data alone.
        EXPECT_EQ(u32(4), bytes.size() - 8);
        EXPECT_EQ(u32(24), static_cast<std::uint32_t>(rate));
        EXPECT_EQ(u32(40), bytes.size() - 44);
    }
    std::filesystem::remove(file);
}
