/*
 * Checks how mixer levels in decibels turn into linear gains, which parameter names reach a group,
 * and how levels outside the range are held. The conversion test calls a static function, while
 * the other two set a level by name and read back either the level or the gain of the group it
 * drives.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"

using namespace Engine;

TEST(AudioMixer, DecibelsToLinearVolume) {
    struct Case {
        float Decibels;
        float Linear;
        float Tolerance;
    };
    // The gain is 10^(dB/20), so -20 gives 0.1 and 6.0206 gives about 2, because the conversion
    // itself has no cap at 1. At -80 the formula would give 0.0001, but the result must be exactly
    // 0.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},   {-6.0f, 0.5f, 0.002f}, {-20.0f, 0.1f, 1e-6f},  {-40.0f, 0.01f, 1e-7f},
        {-80.0f, 0.0f, 0.0f}, {-200.0f, 0.0f, 0.0f}, {6.0206f, 2.0f, 1e-4f}, {-79.9f, 1.0116e-4f, 1e-7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Decibels);
        EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.Decibels), c.Linear, c.Tolerance);
    }
}

TEST(AudioMixer, ExposedParametersDriveTheirGroups) {
    int changes = 0;
    AudioMixer mixer([&changes] { ++changes; });
    float value = 123.0f;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(mixer.GroupVolume(AudioGroup::Music), 1.0f);

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
    EXPECT_EQ(mixer.GroupVolume(AudioGroup::Music), 0.0f);
    EXPECT_EQ(mixer.GroupVolume(AudioGroup::Sound), 1.0f);  // the other group is untouched

    EXPECT_TRUE(mixer.SetFloat("SoundVolume", -6.0f));
    EXPECT_NEAR(mixer.GroupVolume(AudioGroup::Sound), 0.501f, 0.001f);
    // One callback for each SetFloat above; the reads add none.
    EXPECT_EQ(changes, 2);
}

TEST(AudioMixer, UnknownNamesAreRefusedAndLevelsClamped) {
    AudioMixer mixer;
    float value = 7.0f;
    EXPECT_FALSE(mixer.SetFloat("Master", -10.0f));
    EXPECT_FALSE(mixer.GetFloat("Master", value));
    EXPECT_EQ(value, 7.0f);

    mixer.SetFloat("SoundVolume", -500.0f);
    mixer.GetFloat("SoundVolume", value);
    EXPECT_EQ(value, AudioMixer::SilenceDecibels);
    mixer.SetFloat("SoundVolume", 60.0f);
    mixer.GetFloat("SoundVolume", value);
    EXPECT_EQ(value, AudioMixer::MaximumDecibels);
    EXPECT_EQ(mixer.GroupVolume(AudioGroup::Sound), 1.0f);  // gain never goes past full
}
