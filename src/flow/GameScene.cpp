#include "flow/GameScene.h"

#include "engine/content/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/LevelLabelUI.h"
#include "flow/Bootstrap.h"
#include "flow/GameStorage.h"
#include "flow/MainCanvas.h"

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

    Engine::GameObject& canvas = scene.CreateGameObject("MainCanvas");
    canvas.AddComponent<Engine::Canvas>();
    auto& mainCanvas = canvas.AddComponent<MainCanvas>();
    // The level label along the top edge.
    Engine::GameObject& label = scene.CreateGameObject("LevelLabel", &canvas.GetTransform());
    auto& labelRect = label.AddComponent<Engine::RectTransform>();
    labelRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    labelRect.SetPivot({0.5f, 1.0f});
    labelRect.SetSizeDelta({0.0f, 90.0f});
    labelRect.SetAnchoredPosition({0.0f, -40.0f});
    auto& labelText = label.AddComponent<Engine::Text>();
    labelText.SetFontSize(56.0f);
    labelText.SetAlignment(Engine::Text::Alignment::MiddleCenter);
    labelText.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    label.AddComponent<LevelLabelUI>().SetText(labelText);
    mainCanvas.Winscreen = &scene.CreateGameObject("Winscreen", &canvas.GetTransform()).AddComponent<WinscreenUI>();

    _context.AddInstaller(bootstrap);
    _context.AddInstaller(mainCanvas);
    _context.AddInstaller(_configAssets);
}

void GameScene::Start() { _context.Run(); }

}  // namespace Volley
