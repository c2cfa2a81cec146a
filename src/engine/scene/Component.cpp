/*
 * Reaches the transform, scene and services through the owning object, and tells the scene when
 * the enabled or idle state really changes. Attach sets the owner after construction, so a
 * component's constructor can't use these methods.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

Scene& Component::GetScene() const {
    return _gameObject->GetScene();
}

EngineContext& Component::GetContext() const {
    return _gameObject->GetScene().Context();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

void Component::SitOutUpdate() {
    if (!_updateIdle) {
        _updateIdle = true;
        GetScene()._pruneUpdates = true;
    }
}

void Component::WakeUpdate() {
    if (_updateIdle) {
        _updateIdle = false;
        GetScene().Relist(*this);
    }
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // With the object inactive, IsActiveAndEnabled is false whichever way the flag goes, so the
    // scene has nothing to switch.
    if (!_awake || !_gameObject->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        GetScene().Activate(*this);
    } else {
        GetScene().Deactivate(*this);
    }
}

}  // namespace Engine
