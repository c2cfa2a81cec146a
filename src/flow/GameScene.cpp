#include "flow/GameScene.h"

#include "engine/content/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "flow/Bootstrap.h"
#include "flow/GameStorage.h"
#include "flow/MainCanvas.h"
#include "flow/MainCanvasBuilder.h"

namespace Volley {

GameScene::GameScene(Engine::Scene& scene, Engine::AssetDatabase& content)
    : _context(scene),
      _configAssets(content.Load<Gantry::ConfigAssetsInstaller>(ConfigAssetsFile).Scriptables()) {
    Engine::GameObject& game = scene.CreateGameObject("Game");
    auto& bootstrap = game.AddComponent<Bootstrap>();
    _storage = &game.AddComponent<GameStorage>();
    auto& levelBuilder = scene.CreateGameObject("Levels", &game.GetTransform()).AddComponent<LevelBuilder>();
    auto& movement = scene.CreateGameObject("Strike", &game.GetTransform()).AddComponent<MovementControll>();
    auto& missile = scene.CreateGameObject("Missile", &game.GetTransform()).AddComponent<MissileService>();
    bootstrap.SetReferences(*_storage, levelBuilder, movement, missile);

    MainCanvasParts canvas = BuildMainCanvas(scene, content);
    _fightStarter = &canvas.FightStarter;

    _context.AddInstaller(bootstrap);
    _context.AddInstaller(canvas.Canvas);
    _context.AddInstaller(_configAssets);
}

void GameScene::Start() { _context.Run(); }

}  // namespace Volley
