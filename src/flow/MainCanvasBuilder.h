#pragma once
// The main UI canvas: loaded from content/ui/main_canvas.json under the scene
// root, with the component types that canvas uses.
namespace Engine {
class AssetDatabase;
class AssetRegistry;
class ComponentRegistry;
class Scene;
}  // namespace Engine

namespace Volley {

class FightStarterUI;
class MainCanvas;

inline constexpr const char* MainCanvasFile = "ui/main_canvas.json";

struct MainCanvasParts {
    MainCanvas& Canvas;
    FightStarterUI& FightStarter;
};

// Throws a ContentError when the canvas lacks a MainCanvas with all four
// screens set, or a FightStarterUI.
MainCanvasParts BuildMainCanvas(Engine::Scene& scene, Engine::AssetDatabase& content);

// The screens, the economy's bars and banners, the safe-area panel and the
// canvas installer itself.
void RegisterMainCanvasContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

}  // namespace Volley
