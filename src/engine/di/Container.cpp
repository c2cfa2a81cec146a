/*
 * Creates bound objects on first request, injects components in scenes and instantiated templates,
 * and tears the objects down in reverse binding order. Instance is the way in for lazy and eager
 * creation alike, and its Ready and Creating flags keep a binding from being created twice or from
 * waiting on itself. Calls that need a scene throw until one is set.
 */
#include "engine/di/Container.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

Container::Container() {
    BindInstance<Container>(*this);
}

Container::~Container() {
    Dispose();
}

void* Container::Instance(std::size_t bindingIndex, std::size_t typeSlot) {
    Binding& binding = _bindings[bindingIndex];
    if (!binding.Ready) {
        if (binding.Creating) {
            throw ContainerException("circular dependency while creating " + binding.Name);
        }
        binding.Creating = true;
        try {
            binding.Create();
        } catch (...) {
            // Clearing the mark lets a later request try again instead of reporting a false
            // circular dependency. Indexing afresh stays right even if Create adds bindings and
            // the list moves its elements.
            _bindings[bindingIndex].Creating = false;
            throw;
        }
        _bindings[bindingIndex].Creating = false;
    }
    return _bindings[bindingIndex].Pointers[typeSlot];
}

void Container::CreateEagerAndInitialize() {
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        if (_bindings[i].Eager && !_bindings[i].Ready) {
            Instance(i, 0);
        }
    }
    // A second pass, so each eager object exists before the first Initialize runs and may use the
    // others.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        if (_bindings[i].Eager && _bindings[i].Initializable != nullptr) {
            _bindings[i].Initializable->Initialize();
        }
    }
}

void Container::InjectGameObject(GameObject& root) {
    std::vector<IInjectable*> injectables;
    root.GetComponentsInChildren(injectables, true);
    for (IInjectable* injectable : injectables) {
        injectable->Inject(*this);
    }
}

void Container::InjectScene(Scene& scene) {
    std::vector<IInjectable*> injectables;
    scene.FindComponents(injectables, true);
    for (IInjectable* injectable : injectables) {
        injectable->Inject(*this);
    }
}

GameObject& Container::Instantiate(const Template& source, Transform* parent) {
    if (parent == nullptr && _scene == nullptr) {
        throw ContainerException(
            "a template instantiated without a parent needs the container's scene: "
            "call SetScene first");
    }
    // A parent's own scene takes precedence over the container's.
    Scene& scene = parent != nullptr ? parent->GetGameObject().GetScene() : *_scene;
    return scene.Instantiate(source, parent, [this](GameObject& root) { InjectGameObject(root); });
}

EngineContext& Container::Context() const {
    if (_scene == nullptr) {
        throw ContainerException("the container has no scene, so no engine context: call SetScene first");
    }
    return _scene->Context();
}

void Container::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before the loops, so a call re-entered from an object's Dispose, or the later one from
    // the destructor, returns at once.
    _disposed = true;
    for (std::size_t i = _bindings.size(); i-- > 0;) {
        if (_bindings[i].Ready && _bindings[i].Disposable != nullptr) {
            _bindings[i].Disposable->Dispose();
        }
    }
    // Owned objects are released only after the Dispose calls are done, so one being disposed can
    // still reach another.
    for (std::size_t i = _bindings.size(); i-- > 0;) {
        _bindings[i].Owned.reset();
    }
}

}  // namespace Engine
