#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/detail/SceneMemory.h"

namespace Engine {

void* Component::operator new(std::size_t size) {
    return Detail::NewSceneBlock(size);
}

void* Component::operator new(std::size_t size, std::align_val_t alignment) {
    return Detail::NewSceneBlock(size, static_cast<std::size_t>(alignment));
}

void Component::operator delete(void* block) noexcept {
    Detail::DeleteSceneBlock(block);
}

void Component::operator delete(void* block, std::align_val_t alignment) noexcept {
    Detail::DeleteSceneBlock(block, static_cast<std::size_t>(alignment));
}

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

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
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
