#pragma once
// The one game scene: the objects that carry the installers and the scene
// services, wired together, and the container that starts the game.
#include <memory>

#include "engine/di/SceneContext.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "framework/ConfigAssetsInstaller.h"

namespace Engine {
class AssetDatabase;
class Scene;
}  // namespace Engine

namespace Volley {

class Bootstrap;
class GameStorage;
class MainCanvas;

class GameScene {
public:
    // The installers' configuration assets come from "game/config_assets.json".
    GameScene(Engine::Scene& scene, Engine::AssetDatabase& content);
    static constexpr const char* ConfigAssetsFile = "game/config_assets.json";
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Runs the installers, injects the scene and starts every service.
    void Start();
    Engine::Container& GetContainer() { return _context.GetContainer(); }
    GameStorage& Storage() { return *_storage; }

private:
    // PLACEHOLDER: replaced by the explosion configuration assets in the
    // shipped configuration list; binds defaults only for what the list lacks.
    class DefaultExplosionConfigs final : public Engine::IInstaller {
    public:
        void InstallBindings(Engine::Container& container) override;

    private:
        ExplosionImpactServiceConfig _impact;
        ExplosionPresenterServiceConfig _presenter;
    };

    Engine::SceneContext _context;
    Gantry::ConfigAssetsInstaller _configAssets;
    DefaultExplosionConfigs _defaultExplosionConfigs;
    GameStorage* _storage = nullptr;
};

}  // namespace Volley
