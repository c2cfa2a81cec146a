/*
 * Holds an object's state and finds components by type on itself, down its subtree or up its
 * parents. AddComponent hands the new component to Attach, which sets its owner, stores it and
 * registers it with the scene. The look-ups test components in the order they were attached and
 * pass over those waiting to be destroyed. Downward searches stop at an inactive object unless
 * told to include it.
 */
#pragma once
// GameObject: a named node of the scene with a layer, an active flag, a
// transform and components. Created and destroyed through its Scene.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return _scene; }

    // T's constructor runs before Attach sets the owner, so it must not use GetGameObject or the
    // look-ups. The returned reference outlasts the move because only the pointer moves, not the
    // component.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }

    // T may be a base class or an interface, since dynamic_cast does the matching. A component's
    // enabled flag is not considered.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get());
                match != nullptr && !component->_destroyPending) {
                return match;
            }
        }
        return nullptr;
    }

    // Appends without clearing `out`, which lets GetComponentsInChildren gather a whole subtree in
    // one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get());
                match != nullptr && !component->_destroyPending) {
                out.push_back(match);
            }
        }
    }

    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object makes its descendants inactive too, so the whole branch can be
        // skipped: if A is active and holds B (inactive) and C (active), only A and C are
        // searched.
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Transform* child : _transform.Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        GetComponents(out);
        for (Transform* child : _transform.Children()) {
            child->GetGameObject().GetComponentsInChildren(out, includeInactive);
        }
    }

    // GetComponentsInChildren's components in its order, handed to `visit`
    // one by one with no list built; `visit` must not change the hierarchy.
    template <class T, class Visit>
    void ForEachComponentInChildren(Visit&& visit, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        // Adding a component to this object from `visit` would break the loop as well, since the
        // vector may reallocate.
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get());
                match != nullptr && !component->_destroyPending) {
                visit(*match);
            }
        }
        for (Transform* child : _transform.Children()) {
            // Passed as an lvalue, not forwarded, so one visitor and its state serve the entire
            // subtree.
            child->GetGameObject().ForEachComponentInChildren<T>(visit, includeInactive);
        }
    }

    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object and ignores active flags, so an inactive parent can supply the
        // match.
        for (const Transform* t = &_transform; t != nullptr; t = t->Parent()) {
            if (T* found = t->GetGameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    // Unlike the look-ups, this includes components waiting to be destroyed.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Lives as long as the object; ended when it is destroyed.
    CompositeDisposable& Disposables() { return _disposables; }

private:
    friend class Scene;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasActiveInHierarchy);
    void RefreshActiveInHierarchy();

    Scene& _scene;
    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    // Combines `_activeSelf` with the parent's cached value, so reading it needs no walk up: own
    // flag true under a parent at false gives false.
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    std::size_t _sceneIndex = 0;
    // Kept by the scene, beside the other transforms (Detail::TransformPool).
    Transform& _transform;
    std::vector<std::unique_ptr<Component>> _components;
    CompositeDisposable _disposables;
};

// Defined here because the bodies need the complete GameObject; Component.h includes this header
// at its end so that its users get them.
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Engine
