/*
 * Builds bare levels through the container, so Inject must run before BuildLevel.
 */
#include "levels/PlaceholderLevelBuilder.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/scene/Scene.h"

namespace Volley {

void PlaceholderLevelBuilder::BuildLevel() {
    if (_currentLevel) {
        GetScene().Destroy(_currentLevel->GetGameObject());
    }
    // The old object lasts until the frame ends, so the reference is cleared now.
    _currentLevel.Reset();
    Engine::FunctionTemplate emptyLevel("Level", [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
        auto& root = scene.CreateGameObject("Level", parent);
        root.AddComponent<Level>();
        return root;
    });
    Engine::GameObject& root = _container->Instantiate(emptyLevel, &GetTransform());
    _currentLevel = root.GetComponent<Level>();
    ++_built;
}

}  // namespace Volley
