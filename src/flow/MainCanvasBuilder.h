#pragma once
// Builds the main UI canvas under the scene root.
namespace Engine {
class AssetDatabase;
class Scene;
}  // namespace Engine

namespace Volley {

class FightStarterUI;
class MainCanvas;

struct MainCanvasParts {
    MainCanvas& Canvas;
    FightStarterUI& FightStarter;
};

MainCanvasParts BuildMainCanvas(Engine::Scene& scene, Engine::AssetDatabase& content);

}  // namespace Volley
