#pragma once
// SceneContext: the scene's one container and its start-up order: run every
// installer, inject the scene's components, create the eager services, then
// initialise them. Teardown disposes the services before the scene goes.
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/IInstaller.h"

namespace Engine {

class Scene;

class SceneContext {
public:
    explicit SceneContext(Scene& scene) : _scene(scene) { _container.SetScene(scene); }
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;
    ~SceneContext() { _container.Dispose(); }

    void AddInstaller(IInstaller& installer) { _installers.push_back(&installer); }
    void Run();
    Container& GetContainer() { return _container; }

private:
    Scene& _scene;
    Container _container;
    std::vector<IInstaller*> _installers;
};

}  // namespace Engine
