/*
 * Plays the whole game scene without a window and judges its sound by mixer levels, the state of
 * the sources and the loudest mixed sample. A test starts the game, presses buttons of the
 * interface or the strike controls, and runs frames until the moment it wants to hear. Game time
 * moves only when frames are run, either by the strike helpers or by Peak, so a change made by a
 * click is usually followed by a frame before it is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/GameAudio.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "flow/GameStateMachine.h"
#include "flow/SettingsUI.h"
#include "game/strike/StrikeDriver.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "progress/GameStorage.h"
#include "screens/WinscreenUI.h"
#include "strike/MovementControll.h"

using namespace Engine;
using namespace Volley;

namespace {

AudioDevice::Options Offline() {
    AudioDevice::Options options;
    options.Offline = true;
    return options;
}

// The game scene with the shipped content, heard through the offline mixer.
struct HeardGame {
    // The members, including the game scene, are already built here, but no test has called Start
    // yet, so play begins from a known random state.
    HeardGame() { Random::Shared().Seed(1); }
    // Takes the game down first and then empties the scene, while the content, preferences and
    // audio device still exist. Left to member order, the content would go before the application
    // that holds the scene.
    ~HeardGame() {
        game.reset();
        application.GetScene().Clear();
    }
    HeardGame(const HeardGame&) = delete;

    AudioDevice device{Offline()};
    Application application{std::make_unique<HeadlessPlatform>()};
    PreferenceStore preferences;
    MemoryAnalytics analytics{[this] { return application.GetTime().UnscaledTime(); }};
    // The comma expression runs the call during member initialization and yields true. This puts
    // the services into the context before the game scene, declared further down, is constructed;
    // the flag itself carries no information.
    bool provided = (application.Context().Provide(preferences, analytics, device), true);
    ComponentRegistry components;
    AssetRegistry assets;
    // The same device fills both registries before the asset database below is built from them.
    bool registered = (RegisterGameContent(components, assets), true);
    AssetDatabase content{VOLLEY_CONTENT_DIR, components, assets};
    std::unique_ptr<GameScene> game = std::make_unique<GameScene>(application.GetScene(), content);
    std::vector<float> frame = std::vector<float>(735);

    Container& Services() { return game->GetContainer(); }
    // Goes up from the win screen to its parent and searches down from there. Each step is
    // dereferenced unchecked, so both screens must share that parent.
    SettingsUI& Settings() {
        return *Services()
                    .Resolve<WinscreenUI>()
                    .GetTransform()
                    .Parent()
                    ->GetGameObject()
                    .GetComponentInChildren<SettingsUI>(true);
    }
    // The name must match a direct or findable child of the audio object that carries a source;
    // the lookup is dereferenced without a check.
    AudioSource& Source(const char* name) {
        return *Services()
                    .Resolve<GameAudio>()
                    .GetTransform()
                    .Find(name)
                    ->GetGameObject()
                    .GetComponent<AudioSource>();
    }
    // The loudest sample of the next frame's mix.
    float Peak() {
        // The frame runs before the mix, so the samples reflect what the game has just done. Each
        // call therefore also moves the game on by one frame, and some tests call it for that
        // alone.
        application.RunFrame();
        device.Mix(frame);
        float peak = 0.0f;
        for (float sample : frame) {
            // Samples swing both ways around zero, so the magnitude counts; a result of exactly 0
            // means silence.
            peak = std::max(peak, std::abs(sample));
        }
        return peak;
    }
};

}  // namespace

TEST(GameAudio, TheGearOpensTheSettingsWhoseButtonsSwitchAndStoreSoundAndMusic) {
    HeardGame world;
    world.game->Start();
    SettingsUI& settings = world.Settings();
    EXPECT_FALSE(settings.IsOpen());
    settings.GearButton()->Click();
    EXPECT_TRUE(settings.IsOpen());

    // Starts at a value other than the expected 0, so the check proves that the mixer wrote to it.
    float decibels = 1.0f;
    ASSERT_TRUE(world.device.Mixer().GetFloat("SoundVolume", decibels));
    EXPECT_EQ(decibels, 0.0f);
    settings.SoundButton()->Click();
    // The fallback of -1 tells a stored 0 apart from a setting that was never saved.
    EXPECT_EQ(world.preferences.GetInt("SOUND", -1), 0);
    world.device.Mixer().GetFloat("SoundVolume", decibels);
    // Off means -80 dB, an amplitude factor of 0.0001, while 0 dB leaves the signal unchanged.
    EXPECT_EQ(decibels, -80.0f);
    EXPECT_EQ(settings.SoundButton()->GetGameObject().GetComponentInChildren<Text>()->String(), "Sound: Off");
    // Music is its own switch.
    world.device.Mixer().GetFloat("MusicVolume", decibels);
    EXPECT_EQ(decibels, 0.0f);
    settings.MusicButton()->Click();
    EXPECT_EQ(world.preferences.GetInt("MUSIC", -1), 0);
    world.device.Mixer().GetFloat("MusicVolume", decibels);
    EXPECT_EQ(decibels, -80.0f);

    settings.SoundButton()->Click();
    EXPECT_EQ(world.preferences.GetInt("SOUND", -1), 1);
    settings.GearButton()->Click();
    EXPECT_FALSE(settings.IsOpen());
}

TEST(GameAudio, StoredSettingsThatAreOffSilenceTheirChannelsFromTheStart) {
    HeardGame world;
    // Stored before Start, so the game comes up with it. Music has no stored value in this test
    // and is expected to be on.
    world.preferences.SetInt("SOUND", 0);
    world.game->Start();
    float decibels = 0.0f;
    world.device.Mixer().GetFloat("SoundVolume", decibels);
    EXPECT_EQ(decibels, -80.0f);
    world.device.Mixer().GetFloat("MusicVolume", decibels);
    EXPECT_EQ(decibels, 0.0f);
}

TEST(GameAudio, TheMarchBringsTheMusicWhichEndsWhenTheNextLevelStarts) {
    HeardGame world;
    world.game->Start();
    EXPECT_EQ(world.Peak(), 0.0f);
    auto& strike = world.Services().Resolve<MovementControll>();
    ASSERT_TRUE(StrikeTest::RunUntil(
        world.application, [&] { return strike.FightStarter()->GetGameObject().ActiveSelf(); }, 120));
    // Tapped before every sound is rendered: the music starts once it is.
    ASSERT_FALSE(world.Services().Resolve<GameAudio>().ClipsReady());
    StrikeTest::Click(strike, "Fight");
    ASSERT_TRUE(StrikeTest::RunUntil(
        world.application, [&] { return world.Services().Resolve<GameAudio>().ClipsReady(); }, 60));
    // Called for its frame, not its result: the game gets one more update after the clips are
    // ready in which to start the music.
    world.Peak();
    EXPECT_TRUE(world.Source("Music").IsPlaying());
    ASSERT_TRUE(StrikeTest::RunUntil(
        world.application,
        [&] {
            return world.Services().Resolve<GameStateMachine>().StateMachine()->CurrentKey() ==
                   GameStateMachine::State::Result;
        },
        2000));
    // The music source was seen playing earlier; this makes sure something is really audible once
    // the result state is reached.
    EXPECT_GT(world.Peak(), 0.01f);
    auto* button = world.Services().Resolve<WinscreenUI>().GetGameObject().GetComponentInChildren<Button>();
    ASSERT_NE(button, nullptr);
    button->Click();
    world.Peak();
    EXPECT_FALSE(world.Source("Music").IsPlaying());
}

TEST(GameAudio, ALaunchSoundsWithItsWhooshAndSlowMotionLowersThePitchOfWhatPlays) {
    HeardGame world;
    world.game->Start();
    auto& strike = world.Services().Resolve<MovementControll>();
    // Waits for the clips as well as the button, because the launch sound is expected in the very
    // first frame after the click.
    ASSERT_TRUE(StrikeTest::RunUntil(
        world.application,
        [&] {
            return strike.FightStarter()->GetGameObject().ActiveSelf() &&
                   world.Services().Resolve<GameAudio>().ClipsReady();
        },
        120));
    // Silence beforehand shows that the peak after the click comes from the launch.
    EXPECT_EQ(world.Peak(), 0.0f);
    StrikeTest::Click(strike, "Fire");
    EXPECT_GT(world.Peak(), 0.05f);
    EXPECT_TRUE(world.Source("Whoosh").IsPlaying());
    // Whatever slows the game (the blast's slow motion) slows what plays, down to a floor.
    Time& time = world.application.GetTime();
    // Pitch follows the time scale but is held between 0.3 and 1: 0.5 stays 0.5, 0.1 rises to 0.3
    // and 10 falls to 1. The first pair is spelled out because the list takes its element type
    // from it; bare braces alone could not be deduced.
    for (auto [scale, pitch] : {std::pair{0.5f, 0.5f}, {0.1f, 0.3f}, {10.0f, 1.0f}, {1.0f, 1.0f}}) {
        time.SetTimeScale(scale);
        // Runs a frame so that the new scale reaches the sources before their pitch is read.
        world.Peak();
        EXPECT_FLOAT_EQ(world.Source("Sound").Pitch(), pitch) << scale;
        EXPECT_FLOAT_EQ(world.Source("Rotor").Pitch(), pitch) << scale;
    }
}
