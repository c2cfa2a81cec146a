#pragma once
// The one game scene: the objects that carry the installers and the scene
// services, wired together, and the container that starts the game.
#include <memory>

#include "engine/di/SceneContext.h"
#include "framework/ConfigAssetsInstaller.h"

namespace Engine {
class AssetDatabase;
class Scene;
}  // namespace Engine

namespace Volley {

class Bootstrap;
class FightStarterUI;
class GameStorage;
class MainCanvas;

class GameScene {
public:
    // The installers' configuration assets come from "game/config_assets.json"
    // (LoadGameConfigAssets); bad content throws a ContentError.
    GameScene(Engine::Scene& scene, Engine::AssetDatabase& content);
    static constexpr const char* ConfigAssetsFile = "game/config_assets.json";
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Runs the installers, injects the scene and starts every service.
    void Start();
    Engine::Container& GetContainer() { return _context.GetContainer(); }
    GameStorage& Storage() { return *_storage; }
    // The Fight / Fire buttons of the main canvas.
    FightStarterUI& FightStarter() { return *_fightStarter; }

private:
    Engine::SceneContext _context;
    Gantry::ConfigAssetsInstaller _configAssets;
    GameStorage* _storage = nullptr;
    FightStarterUI* _fightStarter = nullptr;
};

}  // namespace Volley
