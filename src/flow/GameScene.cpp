#include "flow/GameScene.h"

#include "engine/scene/Scene.h"
#include "flow/Bootstrap.h"
#include "flow/GameStorage.h"
#include "flow/MainCanvas.h"

namespace Volley {

GameScene::GameScene(Engine::Scene& scene) : _context(scene) {
    Engine::GameObject& game = scene.CreateGameObject("Game");
    auto& bootstrap = game.AddComponent<Bootstrap>();
    _storage = &game.AddComponent<GameStorage>();
    auto& levelBuilder = scene.CreateGameObject("Levels", &game.GetTransform()).AddComponent<LevelBuilder>();
    auto& movement = scene.CreateGameObject("Strike", &game.GetTransform()).AddComponent<MovementControll>();
    bootstrap.SetReferences(*_storage, levelBuilder, movement);

    Engine::GameObject& canvas = scene.CreateGameObject("MainCanvas");
    auto& mainCanvas = canvas.AddComponent<MainCanvas>();
    mainCanvas.Winscreen = &scene.CreateGameObject("Winscreen", &canvas.GetTransform()).AddComponent<WinscreenUI>();

    _context.AddInstaller(bootstrap);
    _context.AddInstaller(mainCanvas);
    _context.AddInstaller(_configAssets);
}

void GameScene::Start() { _context.Run(); }

}  // namespace Volley
