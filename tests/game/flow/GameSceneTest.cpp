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
#include "engine/scene/Scene.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "flow/GameSceneConfig.h"
#include "strike/Missile.h"
#include "strike/MissileService.h"
#include "strike/MovementControll.h"

using namespace Volley;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped content with the scene's tuning replaced.
struct TunedContent {
    explicit TunedContent(const std::string& gameScene) {
        std::string pattern = (fs::temp_directory_path() / "volley-game-scene-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        fs::copy(VOLLEY_CONTENT_DIR, folder, fs::copy_options::recursive);
        std::ofstream(folder / GameSceneConfig::File) << gameScene;
    }
    ~TunedContent() { fs::remove_all(folder); }
    fs::path folder;
};

struct SceneWorld {
    explicit SceneWorld(const fs::path& content) : Content(content, Components, Assets) {}
    ~SceneWorld() {
        Game.reset();
        App.GetScene().Clear();
    }
    Engine::Application App{std::make_unique<Engine::HeadlessPlatform>()};
    Engine::PreferenceStore Preferences;
    Engine::MemoryAnalytics Analytics{[this] { return App.GetTime().UnscaledTime(); }};
    Engine::ComponentRegistry Components;
    Engine::AssetRegistry Assets;
    bool Registered = (RegisterGameContent(Components, Assets), true);
    Engine::AssetDatabase Content;
    std::unique_ptr<GameScene> Game;
};

}  // namespace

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

TEST(GameScene, ABadTuningFieldNamesTheFileAndTheField) {
    TunedContent tuned(R"({"type": "GameSceneConfig", "fieldOfView": "wide"})");
    SceneWorld world(tuned.folder);
    try {
        GameScene scene(world.App.GetScene(), world.Content);
        FAIL() << "the scene was built";
    } catch (const Engine::ContentError& error) {
        EXPECT_EQ(error.File(), GameSceneConfig::File);
        EXPECT_EQ(error.Field(), "/fieldOfView");
    }
}
