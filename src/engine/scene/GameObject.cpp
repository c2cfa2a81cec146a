/*
 * Keeps an object's cached active state in step with its own flag and its parent's state.
 * SetActive and a change of parent both lead to RefreshActiveInHierarchy, which tells the scene
 * about each component and then descends to the children.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(scene), _name(std::move(name)), _transform(scene._transforms.Create(*this)) {}

GameObject::~GameObject() {
    // Comes first so that refs to this object already read false while its components are being
    // destroyed.
    MarkDead();
    // Components die before the transform they point at.
    _components.clear();
    _scene._transforms.Release(_transform);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    Component& added = *component;
    _components.push_back(std::move(component));
    _scene.Register(added);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    if (wasActiveInHierarchy != (_activeSelf && (_transform.Parent() == nullptr ||
                                                 _transform.Parent()->GetGameObject().ActiveInHierarchy()))) {
        RefreshActiveInHierarchy();
    }
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = _transform.Parent();
    bool active = _activeSelf && (parent == nullptr || parent->GetGameObject()._activeInHierarchy);
    // Unchanged here means unchanged below: a child that is switched off itself stays off when its
    // parent toggles, and its subtree is not walked.
    if (active == _activeInHierarchy) {
        return;
    }
    // Stored before the loops: handlers see the new state, and the children compute theirs from
    // it.
    _activeInHierarchy = active;
    // Index loops: handlers may add components or children.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (active) {
            _scene.Activate(component);
        } else {
            _scene.Deactivate(component);
        }
    }
    for (std::size_t i = 0; i < _transform.Children().size(); ++i) {
        _transform.Children()[i]->GetGameObject().RefreshActiveInHierarchy();
    }
}

}  // namespace Engine
