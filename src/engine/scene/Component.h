#pragma once
// Component: behaviour attached to a scene object. Lifecycle, driven by the
// scene: Awake once the object is first active (after injection for
// instantiated templates), OnEnable / OnDisable as it becomes active and
// enabled or stops being so, Start before its first Update, Update and
// LateUpdate every frame while active and enabled, OnDestroy at the end of the
// frame in which it was destroyed (only if it was awake).
#include <cstddef>

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Object.h"

namespace Engine {

class EngineContext;
class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    // The engine services of this component's scene.
    EngineContext& GetContext() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Grows each time the component stops being active and enabled; routines
    // started before a change know they must stop.
    unsigned DeactivationCount() const { return _deactivations; }

    // Lives as long as the component; ended when it is destroyed.
    CompositeDisposable& Disposables() { return _disposables; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that the type has none of its own, so the scene
    // stops calling them; an override must not call them.
    virtual void Update() { _skipsUpdate = true; }
    virtual void LateUpdate() { _skipsLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // For an Update with nothing to do until some event (an effect with no
    // particles until it plays, an agent once it stands on its mesh): the
    // component leaves the scene's update list until WakeUpdate, which puts it
    // back in its registration place, so it updates exactly when it would
    // have had it stayed. Its Update is not called in between.
    void SitOutUpdate();
    void WakeUpdate();

private:
    friend class GameObject;
    friend class Scene;

    GameObject* _gameObject = nullptr;
    CompositeDisposable _disposables;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyPending = false;
    bool _skipsUpdate = false;
    bool _skipsLateUpdate = false;
    bool _startQueued = false;
    bool _updateIdle = false;   // sits out until woken
    bool _updateListed = true;  // in the scene's update list, or queued to go back
    std::size_t _sceneIndex = 0;
    unsigned _deactivations = 0;
};

}  // namespace Engine

// The component look-ups above are defined with GameObject.
#include "engine/scene/GameObject.h"
