// The game scene takes its tuning from content: the camera, the missile's
// blast and the strike controls come from "game/game_scene.json".
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/analytics/MemoryAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/scene/Scene.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "flow/GameSceneConfig.h"
#include "levels/LevelLight.h"
#include "strike/Missile.h"
#include "strike/MissileService.h"
#include "strike/MovementControll.h"

using namespace Volley;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped content with the scene's tuning replaced.
struct TunedContent {
    // mkdtemp overwrites the X's of the pattern in place and creates the directory, so the pattern
    // has to be a mutable string, and two tests running at once get different folders.
    explicit TunedContent(const std::string& gameScene) {
        std::string pattern = (fs::temp_directory_path() / "volley-game-scene-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        fs::copy(VOLLEY_CONTENT_DIR, folder, fs::copy_options::recursive);
        // The stream is a temporary that truncates the copied file and closes it at the end of
        // this statement, so the whole text is on disk before an AssetDatabase opens the folder.
        std::ofstream(folder / GameSceneConfig::File) << gameScene;
    }
    // Declare the TunedContent before the SceneWorld that reads it: locals go in reverse order, so
    // the folder is then deleted after the world is gone.
    ~TunedContent() { fs::remove_all(folder); }
    fs::path folder;
};

// Members are built in declaration order, and that order matters: the context gets its services
// and the registries get their types before Content is made. Game starts out null, so a test can
// first remove a service, or can build a scene of its own inside a try block.
struct SceneWorld {
    explicit SceneWorld(const fs::path& content) : Content(content, Components, Assets) {}
    // The game goes first and the scene's objects next, while the application, preferences,
    // analytics and content are still alive. The reset is harmless in tests that never filled
    // Game.
    ~SceneWorld() {
        Game.reset();
        App.GetScene().Clear();
    }
    Engine::Application App{std::make_unique<Engine::HeadlessPlatform>()};
    Engine::PreferenceStore Preferences;
    Engine::MemoryAnalytics Analytics{[this] { return App.GetTime().UnscaledTime(); }};
    // The comma expression makes a member initialiser out of a call: Provide runs here, between
    // its neighbours, and the bool merely gives it a place to run.
    bool Provided = (App.Context().Provide(Preferences, Analytics), true);
    Engine::ComponentRegistry Components;
    Engine::AssetRegistry Assets;
    // Has to stay above Content, which is constructed with these registries. The constructor's
    // initialiser list does not decide the order, the declarations do.
    bool Registered = (RegisterGameContent(Components, Assets), true);
    Engine::AssetDatabase Content;
    std::unique_ptr<GameScene> Game;
};

}  // namespace

// The seven numbers all differ, so a value that ended up in the wrong field would fail its check.
TEST(GameScene, TakesTheCameraAndTheMissileBlastFromContent) {
    TunedContent tuned(R"({"type": "GameSceneConfig", "fieldOfView": 48, "farClip": 180,
                          "explosionRadius": 9, "explosionForce": 1200, "explosionUpwardsModifier": 2,
                          "flightMargin": 12, "flightCeiling": 70})");
    SceneWorld world(tuned.folder);
    world.Game = std::make_unique<GameScene>(world.App.GetScene(), world.Content);
    world.Game->Start();
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 48.0f);
    EXPECT_FLOAT_EQ(camera->FarClip(), 180.0f);
    // Read from the missile that the container hands out, so the check covers the way from the
    // file to the object in play and not just the parsed config.
    const ExplosionData& blast =
        world.Game->GetContainer().Resolve<MissileService>().GetMissile().AuthoredExplosion();
    EXPECT_FLOAT_EQ(blast.Radius, 9.0f);
    EXPECT_FLOAT_EQ(blast.Force, 1200.0f);
    EXPECT_FLOAT_EQ(blast.UpwardsModifier, 2.0f);
    const BattlefieldVolume& volume =
        world.Game->GetContainer().Resolve<MovementControll>().GetBattlefieldVolume();
    EXPECT_FLOAT_EQ(volume.Margin, 12.0f);
    EXPECT_FLOAT_EQ(volume.Ceiling, 70.0f);
}

// A string stands where a number belongs. The error has to carry both the file and the path of the
// field within it, written with a leading slash.
TEST(GameScene, ABadTuningFieldNamesTheFileAndTheField) {
    TunedContent tuned(R"({"type": "GameSceneConfig", "fieldOfView": "wide"})");
    SceneWorld world(tuned.folder);
    try {
        // Built as a local inside the try because the constructor itself has to throw; Start is
        // not reached. If it does not throw, FAIL returns from the test and the scene is destroyed
        // before the world.
        GameScene scene(world.App.GetScene(), world.Content);
        FAIL() << "the scene was built";
    } catch (const Engine::ContentError& error) {
        EXPECT_EQ(error.File(), GameSceneConfig::File);
        EXPECT_EQ(error.Field(), "/fieldOfView");
    }
}

TEST(GameScene, TakesTheSkyFogShadowsAndSunlightFromContent) {
    TunedContent tuned(
        R"({"type": "GameSceneConfig", "skyColour": [0.7, 0.8, 0.9], "skyTopColour": [0.1, 0.2, 0.6],
                          "fogStart": 30, "fogEnd": 90, "drainedFogReach": 2, "shadowDistance": 55, "shadowStrength": 0.5,
                          "lightColour": [1, 0.9, 0.8], "lightIntensity": 0.7, "ambientColour": [0.3, 0.3, 0.4],
                          "multisampling": 0})");
    SceneWorld world(tuned.folder);
    world.Game = std::make_unique<GameScene>(world.App.GetScene(), world.Content);
    world.Game->Start();
    world.App.RunFrame();
    Engine::Scene& scene = world.App.GetScene();
    const Engine::RenderEnvironment* environment = Engine::RenderEnvironment::FirstOf(scene);
    ASSERT_NE(environment, nullptr);
    const Engine::RenderSettings& look = environment->Settings();
    EXPECT_TRUE(look.Sky);
    // The two blues differ, 0.9 at the horizon and 0.6 at the top, so swapped sky colours would be
    // noticed.
    EXPECT_FLOAT_EQ(look.SkyHorizon.B, 0.9f);
    EXPECT_FLOAT_EQ(look.SkyTop.B, 0.6f);
    EXPECT_TRUE(look.Fog);
    // The authored fog, pushed out past the level's armies with its 60 m
    // of thickening kept.
    EXPECT_GE(look.FogStart, 30.0f);
    // The file gives 90 - 30 = 60. The start may move out with the level, so only the distance
    // between the two is exact; a start of 50 would need an end of 110.
    EXPECT_FLOAT_EQ(look.FogEnd - look.FogStart, 60.0f);
    EXPECT_FLOAT_EQ(look.DrainedFogReach, 2.0f);
    EXPECT_TRUE(look.Shadows);
    EXPECT_FLOAT_EQ(look.ShadowDistance, 55.0f);
    EXPECT_FLOAT_EQ(look.ShadowStrength, 0.5f);
    EXPECT_EQ(look.Samples, 0);
    const Engine::DirectionalLight* sun = Engine::DirectionalLight::FirstOf(scene);
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.7f);
    EXPECT_FLOAT_EQ(sun->GetColor().B, 0.8f);
    EXPECT_FLOAT_EQ(sun->Ambient().B, 0.4f);
}

// A level's light replaces what it gives of the default sun while it stands;
// once it is gone the default comes back.
TEST(GameScene, ALevelLightOverridesTheSunWhileItStands) {
    // The default sun is authored in full here, intensity 0.7 and its own rotation, so a later
    // reading can be told apart from what the level lights give.
    TunedContent tuned(R"({"type": "GameSceneConfig", "lightColour": [1, 0.9, 0.8], "lightIntensity": 0.7,
                          "sunRotation": [50, -30, 0]})");
    SceneWorld world(tuned.folder);
    world.Game = std::make_unique<GameScene>(world.App.GetScene(), world.Content);
    world.Game->Start();
    Engine::Scene& scene = world.App.GetScene();
    Engine::GameObject& dusk = scene.CreateGameObject("Dusk");
    LevelLight& light = dusk.AddComponent<LevelLight>();
    light.Intensity = 0.3f;
    light.Rotation = Engine::Vector3{20.0f, 90.0f, 0.0f};
    // The override is read after a frame has run, not straight after the component is filled in.
    world.App.RunFrame();
    const Engine::DirectionalLight* sun = Engine::DirectionalLight::FirstOf(scene);
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.3f);
    EXPECT_FLOAT_EQ(sun->GetColor().G, 0.9f);  // not given: the default's
    const Engine::Vector3 along = Engine::Math::Euler(20.0f, 90.0f, 0.0f) * Engine::Math::Forward;
    // Both are unit vectors, so a dot product of 1 means the same direction; comparing directions
    // avoids depending on how the rotation is stored.
    EXPECT_NEAR(glm::dot(sun->Direction(), along), 1.0f, 1e-5f);

    // A newer level's light wins over one that has not gone yet.
    Engine::GameObject& night = scene.CreateGameObject("Night");
    night.AddComponent<LevelLight>().Intensity = 0.1f;
    world.App.RunFrame();
    // The same sun pointer is read again: the lights change the one directional light and do not
    // put another in its place.
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.1f);

    // Destroyed objects live until the end of the frame. The first frame below removes both
    // lights, and the second gives the sun a frame without them, in which 0.7 and the authored
    // rotation return.
    scene.Destroy(night);
    scene.Destroy(dusk);
    world.App.RunFrame();
    world.App.RunFrame();
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.7f);
    const Engine::Vector3 noon = Engine::Math::Euler(50.0f, -30.0f, 0.0f) * Engine::Math::Forward;
    EXPECT_NEAR(glm::dot(sun->Direction(), noon), 1.0f, 1e-5f);
}

// Each number is acceptable alone; it is the pair, 100 before 60, that is rejected, and the error
// is pinned on the end.
TEST(GameScene, FogThatEndsBeforeItStartsIsAContentError) {
    TunedContent tuned(R"({"type": "GameSceneConfig", "fogStart": 100, "fogEnd": 60})");
    SceneWorld world(tuned.folder);
    try {
        GameScene scene(world.App.GetScene(), world.Content);
        FAIL() << "the scene was built";
    } catch (const Engine::ContentError& error) {
        EXPECT_EQ(error.File(), GameSceneConfig::File);
        EXPECT_EQ(error.Field(), "/fogEnd");
    }
}

TEST(GameScene, AMissingEngineServiceIsNamedInsteadOfCrashing) {
    struct Case {
        const char* Service;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*Forget)(Engine::EngineContext&);
    };
    const Case cases[] = {
        {"PreferenceStore", [](Engine::EngineContext& c) { c.Set<Engine::PreferenceStore>(nullptr); }},
        {"Analytics", [](Engine::EngineContext& c) { c.Set<Engine::Analytics>(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Service);
        SceneWorld world(VOLLEY_CONTENT_DIR);
        // Clears just the context's entry, after the world's constructor has filled it and before
        // the game starts; the service object itself lives on in the world.
        c.Forget(world.App.Context());
        // Stays outside the try: construction has to succeed without the service, and the error is
        // expected from Start.
        world.Game = std::make_unique<GameScene>(world.App.GetScene(), world.Content);
        try {
            world.Game->Start();
            // Unlike FAIL, this records the failure without returning, so the remaining case still
            // runs.
            ADD_FAILURE() << "the scene started without its " << c.Service;
        } catch (const Engine::MissingServiceError& error) {
            EXPECT_NE(
                std::string(error.what()).find(std::string("no ") + c.Service + " in this engine context"),
                std::string::npos)
                << error.what();
        }
    }
}
