#include "flow/MainCanvasBuilder.h"

#include "engine/content/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/MainCanvas.h"
#include "levels/LevelLabelUI.h"
#include "screens/FightStarterUI.h"

namespace Volley {

// PLACEHOLDER for the main canvas content: the screens are built in code with
// bare layouts (a level label, invisible Fight / Fire buttons, an empty banner
// container, a notice without text). Replaced by the canvas loaded from content.
MainCanvasParts BuildMainCanvas(Engine::Scene& scene, Engine::AssetDatabase&) {
    Engine::GameObject& canvas = scene.CreateGameObject("MainCanvas");
    canvas.AddComponent<Engine::Canvas>();
    auto& mainCanvas = canvas.AddComponent<MainCanvas>();
    Engine::Transform* root = &canvas.GetTransform();

    Engine::GameObject& label = scene.CreateGameObject("LevelLabel", root);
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

    Engine::GameObject& banners = scene.CreateGameObject("CostsNavigator", root);
    banners.AddComponent<Engine::RectTransform>();
    mainCanvas.CostsNavigator = &banners.AddComponent<UnitCostsNavigatorUI>();

    mainCanvas.Winscreen = &scene.CreateGameObject("Winscreen", root).AddComponent<WinscreenUI>();

    Engine::GameObject& loader = scene.CreateGameObject("LevelLoader", root);
    loader.AddComponent<Engine::RectTransform>();
    mainCanvas.LevelLoader = &loader.AddComponent<LevelLoaderUI>();
    loader.SetActive(false);

    Engine::GameObject& notice = scene.CreateGameObject("FriendlyFire", root);
    notice.AddComponent<Engine::RectTransform>();
    Engine::GameObject& noticeText = scene.CreateGameObject("Text", &notice.GetTransform());
    noticeText.AddComponent<Engine::RectTransform>();
    auto& friendlyFire = notice.AddComponent<FriendlyFireUI>();
    friendlyFire.SetText(noticeText);
    mainCanvas.FriendlyFire = &friendlyFire;
    notice.SetActive(false);

    Engine::GameObject& starter = scene.CreateGameObject("FightStarter", root);
    starter.AddComponent<Engine::RectTransform>();
    auto makeButton = [&](const char* name) -> Engine::Button& {
        Engine::GameObject& button = scene.CreateGameObject(name, &starter.GetTransform());
        button.AddComponent<Engine::RectTransform>();
        return button.AddComponent<Engine::Button>();
    };
    Engine::Button& fight = makeButton("Fight");
    Engine::Button& fire = makeButton("Fire");
    auto& fightStarter = starter.AddComponent<FightStarterUI>();
    fightStarter.SetButtons(fight, fire);
    starter.SetActive(false);
    return {mainCanvas, fightStarter};
}

}  // namespace Volley
