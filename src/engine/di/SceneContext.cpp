/*
 * Starts a scene: its components are injected before the container runs any Initialize.
 */
#include "engine/di/SceneContext.h"

namespace Engine {

void SceneContext::Run() {
    for (IInstaller* installer : _installers) {
        installer->InstallBindings(_container);
    }
    _container.InjectScene(_scene);
    _container.CreateEagerAndInitialize();
}

}  // namespace Engine
