/*
 * Drives the component lifecycle from one array in registration order, with shorter lists and
 * heaps beside it for the components that need work now. A component passes from Register through
 * Activate (Awake, OnEnable) into the start heap, and is updated once RunStart has started it. Its
 * index in the array is the sort key of the heaps and of the update merge, so frame order follows
 * registration order. Destroy merely queues; ProcessDestroyed runs the handlers and leaves null
 * slots, so that indices hold still until Compact closes the gaps and renumbers.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

// _ownContext is declared before _context and so is initialised first; the raw pointer taken from
// it depends on that member order.
Scene::Scene() : _ownContext(std::make_unique<EngineContext>()), _context(_ownContext.get()) {}

Scene::~Scene() {
    // Runs the teardown while the scene's lists still exist, since the handlers and DestroyNow use
    // them.
    Clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& created = *object;
    // The index is the slot the object is about to take in _objects; DestroyNow frees the object
    // through it.
    created._sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    ++_objectCount;
    if (parent != nullptr) {
        // With false the new object keeps its local pose, so it sits at the parent's origin
        // instead of holding its world place.
        created._transform.SetParent(parent, false);
    }
    return created;
}

GameObject& Scene::Instantiate(const Template& source, Transform* parent,
                               const std::function<void(GameObject&)>& beforeActivate) {
    // A counter rather than a flag, because a build or beforeActivate may instantiate again:
    // Activate only queues while it is above zero, and the outermost call does the waking.
    ++_suspendAwake;
    std::size_t pendingBefore = _pendingAwake.size();
    GameObject* root = nullptr;
    try {
        root = &source.Build(*this, parent);
        if (beforeActivate) {
            beforeActivate(*root);
        }
    } catch (...) {
        // What the failed build made must not wake with the next instantiation.
        _pendingAwake.resize(pendingBefore);
        --_suspendAwake;
        throw;
    }
    // An Awake that instantiates runs this loop again from index 0 and clears the list. That is
    // harmless: the flags in Activate stop a second Awake or OnEnable, the inner loop also wakes
    // what the outer one had not reached, and the outer one then finds the list empty. The index
    // and the fresh size() allow for growth, which would invalidate iterators.
    if (--_suspendAwake == 0) {
        // Components may instantiate further templates while they wake up.
        for (std::size_t i = 0; i < _pendingAwake.size(); ++i) {
            Component* component = _pendingAwake[i];
            // beforeActivate or an earlier Awake may have destroyed or deactivated it since it was
            // queued.
            if (!component->_destroyPending && component->GetGameObject().ActiveInHierarchy()) {
                Activate(*component);
            }
        }
        _pendingAwake.clear();
    }
    return *root;
}

void Scene::Register(Component& component) {
    component._sceneIndex = _components.size();
    _components.push_back(&component);
    // Room for every component in the update list, its merge buffer and the
    // queues of the woken (each component is in one of them at most once), so
    // components leaving and coming back never allocate in play.
    _updates.reserve(_components.capacity());
    _mergeBuffer.reserve(_components.capacity());
    _woken.reserve(_components.capacity());
    _wokenThisPass.reserve(_components.capacity());
    _updates.push_back(&component);
    _lateUpdates.push_back(&component);
    if (component.GetGameObject().ActiveInHierarchy()) {
        Activate(component);
    }
}

// Takes a component as far as its state allows, and can be called repeatedly: each step has its
// own flag, set before the handler runs so that a nested call does not repeat it. Awake runs even
// when the component is disabled; OnEnable and Start need it enabled.
void Scene::Activate(Component& component) {
    if (_suspendAwake > 0) {
        _pendingAwake.push_back(&component);
        return;
    }
    if (!component._awake) {
        component._awake = true;
        component.Awake();
    }
    // The active state is read afresh, as Awake may have switched the object or the component off.
    if (component._enabled && !component._enabledCalled && component.GetGameObject().ActiveInHierarchy()) {
        component._enabledCalled = true;
        component.OnEnable();
    }
    if (!component._started && component._awake && component.IsActiveAndEnabled()) {
        QueueStart(component);
    }
}

// The standard heap functions keep the greatest element in front, so comparing with > puts the
// smallest index there: of 7, 3 and 5, the front is 3.
bool Scene::LaterRegistered(const Component* a, const Component* b) {
    return a->_sceneIndex > b->_sceneIndex;
}

void Scene::QueueStart(Component& component) {
    // Keeps the component in the heap at most once, however often it is enabled before its Start.
    if (component._startQueued) {
        return;
    }
    component._startQueued = true;
    _startQueue.push_back(&component);
    std::push_heap(_startQueue.begin(), _startQueue.end(), LaterRegistered);
}

void Scene::Unqueue(Component& component) {
    if (component._startQueued) {
        component._startQueued = false;
        std::erase(_startQueue, &component);
        // Erasing from the middle breaks the heap order, which later pushes and pops rely on.
        std::make_heap(_startQueue.begin(), _startQueue.end(), LaterRegistered);
    }
}

// OnDisable runs only to answer an OnEnable that was called, while the counter rises on every
// call.
void Scene::Deactivate(Component& component) {
    ++component._deactivations;
    if (component._enabledCalled) {
        component._enabledCalled = false;
        component.OnDisable();
    }
}

void Scene::Destroy(GameObject& object) {
    // The flag lets an object be queued once; repeated calls before the end of the frame do
    // nothing.
    if (!object._destroyPending) {
        object._destroyPending = true;
        _pendingObjects.push_back({&object, object.Token()});
    }
}

void Scene::Destroy(Component& component) {
    if (!component._destroyPending) {
        component._destroyPending = true;
        _pendingComponents.push_back({&component, component.Token()});
    }
}

GameObject* Scene::Find(const std::string& path) const {
    std::size_t slash = path.find('/');
    // For "Root/Child/Leaf" the root name is "Root" and the rest, "Child/Leaf", goes to
    // Transform::Find. Without a slash, substr takes the whole path.
    std::string rootName = path.substr(0, slash);
    for (const auto& object : _objects) {
        // Slots are null between a destruction and the next Compact. When several roots share the
        // name, the search goes on to the next one if the rest of the path is not found under this
        // one.
        if (object && object->_transform.Parent() == nullptr && object->Name() == rootName) {
            if (slash == std::string::npos) {
                return object.get();
            }
            if (Transform* found = object->_transform.Find(path.substr(slash + 1))) {
                return &found->GetGameObject();
            }
        }
    }
    return nullptr;
}

void Scene::RunStart() {
    // As a walk over every component in registration order would: one that
    // becomes ready during a Start is started in this pass when the walk has
    // not passed it yet, else in the next frame's.
    bool walked = false;
    std::size_t position = 0;
    while (!_startQueue.empty()) {
        std::pop_heap(_startQueue.begin(), _startQueue.end(), LaterRegistered);
        Component* component = _startQueue.back();
        _startQueue.pop_back();
        // If the Start of component 5 readies 3 and 8, then 8 still starts in this pass and 3 is
        // put aside. It keeps _startQueued set, so QueueStart cannot add it a second time in the
        // meantime.
        if (walked && component->_sceneIndex < position) {
            _startDeferred.push_back(component);
            continue;
        }
        component->_startQueued = false;
        walked = true;
        position = component->_sceneIndex;
        // One that was disabled while waiting is dropped here with its flag cleared, so a later
        // Activate can queue it again.
        if (!component->_started && component->_awake && component->IsActiveAndEnabled()) {
            component->_started = true;
            component->Start();
        }
    }
    // Pushed back only after the loop, which would otherwise pop them again at once and never
    // empty the heap.
    for (Component* component : _startDeferred) {
        _startQueue.push_back(component);
        std::push_heap(_startQueue.begin(), _startQueue.end(), LaterRegistered);
    }
    _startDeferred.clear();
}

// A thousand soldiers' components do not stay in cache from one frame to the
// next: fetch a few ahead of the walk (the component, then, once it is in,
// its object, whose active flag the walk reads).
void Scene::Prefetch(const std::vector<Component*>& list, std::size_t i, std::size_t count) {
    constexpr std::size_t ComponentsAhead = 8;
    constexpr std::size_t ObjectsAhead = 4;
    // At i = 10 this fetches component 18 and the object of component 14, which was itself fetched
    // at i = 6. The second fetch reads through the pointer, so the list must not hold null or
    // freed components.
    if (i + ComponentsAhead < count) {
        __builtin_prefetch(list[i + ComponentsAhead]);
    }
    if (i + ObjectsAhead < count) {
        __builtin_prefetch(list[i + ObjectsAhead]->_gameObject);
    }
}

void Scene::UpdateOne(Component& component) {
    // Set even when the component does not run, because Relist compares against it to tell which
    // places the walk has passed.
    _passIndex = component._sceneIndex;
    if (component._started && !component._updateIdle && component.IsActiveAndEnabled()) {
        component.Update();
        // Read after the call, since it is the first Update that shows whether the type has one of
        // its own. The list is not touched here: erasing would shift the entries under the running
        // walk.
        _pruneUpdates |= component._skipsUpdate;
    }
}

void Scene::Relist(Component& component) {
    if (component._updateListed) {
        return;  // it never left: the list still holds it
    }
    component._updateListed = true;
    // With the pass at 10 and _passEnd at 20, a woken 15 still runs in this pass, while 4, 10 or
    // 22 wait for the next.
    if (_inUpdatePass && component._sceneIndex > _passIndex && component._sceneIndex < _passEnd) {
        _wokenThisPass.push_back(&component);
        std::push_heap(_wokenThisPass.begin(), _wokenThisPass.end(), LaterRegistered);
    } else {
        _woken.push_back(&component);
    }
}

// Fits woken components into the walk: when the list goes from 4 to 9, a woken 6 runs in between.
// The front is read again each round because an Update may wake more, and UpdateOne moves
// _passIndex along with it.
void Scene::UpdateWokenBefore(std::size_t sceneIndex) {
    while (!_wokenThisPass.empty() && _wokenThisPass.front()->_sceneIndex < sceneIndex) {
        std::pop_heap(_wokenThisPass.begin(), _wokenThisPass.end(), LaterRegistered);
        Component* component = _wokenThisPass.back();
        _wokenThisPass.pop_back();
        UpdateOne(*component);
        // Back into the list after the pass, unless it sat out again.
        _woken.push_back(component);
    }
}

// Merges two sequences sorted by index: a list of 2, 5, 9 and a woken 7 give 2, 5, 7, 9. Swapping
// the buffers keeps both allocations for reuse.
void Scene::MergeWoken() {
    if (_woken.empty()) {
        return;
    }
    std::sort(_woken.begin(), _woken.end(),
              [](const Component* a, const Component* b) { return a->_sceneIndex < b->_sceneIndex; });
    _mergeBuffer.clear();
    auto listed = _updates.begin();
    for (Component* component : _woken) {
        if (component->_updateIdle || component->_skipsUpdate) {
            // It sat out again before the merge; clearing the flag lets a later Relist queue it
            // anew.
            component->_updateListed = false;
            continue;
        }
        for (; listed != _updates.end() && (*listed)->_sceneIndex < component->_sceneIndex; ++listed) {
            _mergeBuffer.push_back(*listed);
        }
        _mergeBuffer.push_back(component);
    }
    _mergeBuffer.insert(_mergeBuffer.end(), listed, _updates.end());
    _updates.swap(_mergeBuffer);
    _woken.clear();
}

void Scene::RunUpdate() {
    // Takes in what was woken since the last pass, such as during the Start handlers.
    MergeWoken();
    // Components registered during the pass wait for the next frame.
    std::size_t count = _updates.size();
    _passEnd = _components.size();
    _inUpdatePass = true;
    // Walks by index up to a fixed count, because Register may append to _updates, and even
    // reallocate it, during an Update.
    for (std::size_t i = 0; i < count; ++i) {
        Prefetch(_updates, i, count);
        Component* component = _updates[i];
        UpdateWokenBefore(component->_sceneIndex);
        UpdateOne(*component);
    }
    // Runs those woken behind the last listed component. Relist admits only indices below
    // _passEnd, so this empties the heap.
    UpdateWokenBefore(_passEnd);
    _inUpdatePass = false;
    if (_pruneUpdates) {
        std::erase_if(_updates, [](Component* component) {
            bool leaves = component->_skipsUpdate || component->_updateIdle;
            component->_updateListed = !leaves;
            return leaves;
        });
        _pruneUpdates = false;
    }
    MergeWoken();
}

// Components registered during the walk wait for the next frame, as in RunUpdate, but there is no
// waking here: _updateIdle does not keep a component from its LateUpdate.
void Scene::RunLateUpdate() {
    std::size_t count = _lateUpdates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Prefetch(_lateUpdates, i, count);
        Component* component = _lateUpdates[i];
        if (component->_started && component->IsActiveAndEnabled()) {
            component->LateUpdate();
            _pruneLateUpdates |= component->_skipsLateUpdate;
        }
    }
    if (_pruneLateUpdates) {
        std::erase_if(_lateUpdates, [](const Component* component) { return component->_skipsLateUpdate; });
        _pruneLateUpdates = false;
    }
}

// Lists a parent before its children; DestroyNow walks the result backwards to free children
// first.
void Scene::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object._transform.Children()) {
        CollectSubtree(child->GetGameObject(), out);
    }
}

// Works in whole passes over the subtree: every OnDisable comes before the first OnDestroy, and
// nothing is freed until all handlers have run, so a handler can still reach other objects of the
// subtree.
void Scene::DestroyNow(GameObject& root) {
    _subtree.clear();
    CollectSubtree(root, _subtree);
    for (GameObject* object : _subtree) {
        object->_destroyPending = true;
        for (auto& component : object->_components) {
            Deactivate(*component);
        }
    }
    bool unqueue = false;
    for (GameObject* object : _subtree) {
        for (auto& component : object->_components) {
            // A component that never woke gets no OnDestroy.
            if (component->_awake) {
                component->_awake = false;
                component->OnDestroy();
            }
            component->_disposables.Dispose();
            // Marked dead after its handlers and disposables, so a Ref to it still reads true
            // while they run.
            component->MarkDead();
            // The slot is emptied, not erased, so that the other components' indices stay valid
            // until Compact.
            _components[component->_sceneIndex] = nullptr;
            unqueue |= component->_startQueued;
        }
        object->_disposables.Dispose();
        object->MarkDead();
    }
    if (unqueue) {
        // One pass for the whole subtree, before its components are freed.
        std::erase_if(_startQueue, [](const Component* component) { return !component->IsAlive(); });
        std::make_heap(_startQueue.begin(), _startQueue.end(), LaterRegistered);
    }
    // Only the root has a parent outside the subtree, so it alone must leave a list of siblings.
    root._transform.Detach();
    // Children first, so that no transform outlives its parent's bookkeeping.
    for (auto it = _subtree.rbegin(); it != _subtree.rend(); ++it) {
        GameObject* object = *it;
        object->_transform._children.clear();
        object->_transform._parent = nullptr;
        _objects[object->_sceneIndex].reset();
        --_objectCount;
    }
    _needsCompact = true;
}

void Scene::ProcessDestroyed() {
    // Handlers may destroy more; keep going until nothing is pending.
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        std::vector<Pending<Component>> components;
        // Swapped into a local list because handlers may call Destroy, which would grow the vector
        // being walked.
        components.swap(_pendingComponents);
        for (const auto& pending : components) {
            Component* component = pending.Target;
            // The token is tested first, since the target may already be freed.
            if (!pending.Token->Alive || component->GetGameObject()._destroyPending) {
                continue;  // goes with its object
            }
            Deactivate(*component);
            if (component->_awake) {
                component->OnDestroy();
            }
            component->_disposables.Dispose();
            component->MarkDead();
            _components[component->_sceneIndex] = nullptr;
            // The heap and the slot must let go of the pointer before the erase below frees the
            // component.
            Unqueue(*component);
            auto& owned = component->GetGameObject()._components;
            owned.erase(std::find_if(owned.begin(), owned.end(),
                                     [component](const auto& c) { return c.get() == component; }));
            _needsCompact = true;
        }
        std::vector<Pending<GameObject>> objects;
        objects.swap(_pendingObjects);
        for (const auto& pending : objects) {
            // A parent destroyed earlier in this list took its children along.
            if (pending.Token->Alive) {
                DestroyNow(*pending.Target);
            }
        }
    }
    if (_needsCompact) {
        Compact();
    }
}

// Closes the gaps and renumbers: with slot 1 empty, the component at 2 moves to 1. The update
// lists are rebuilt from the array, which puts them back in registration order.
void Scene::Compact() {
    std::erase(_objects, nullptr);
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        _objects[i]->_sceneIndex = i;
    }
    std::erase(_components, nullptr);
    _updates.clear();
    _lateUpdates.clear();
    // The list is rebuilt from the flags: the woken queue may hold the dead.
    _woken.clear();
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* component = _components[i];
        component->_sceneIndex = i;
        component->_updateListed = !component->_skipsUpdate && !component->_updateIdle;
        if (component->_updateListed) {
            _updates.push_back(component);
        }
        if (!component->_skipsLateUpdate) {
            _lateUpdates.push_back(component);
        }
    }
    // Renumbering keeps the order, so the start queue stays a heap.
    _needsCompact = false;
}

void Scene::Clear() {
    // Everything is about to be destroyed, so the queued requests have nothing left to do.
    _pendingObjects.clear();
    _pendingComponents.clear();
    // Children go with their root. The size is read each round, so roots created by a handler are
    // reached too.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        GameObject* object = _objects[i].get();
        if (object != nullptr && object->_transform.Parent() == nullptr) {
            DestroyNow(*object);
        }
    }
    // Handlers of the teardown may have destroyed or created more.
    _pendingObjects.clear();
    _pendingComponents.clear();
    Compact();
    // Starts over while any object has survived the pass.
    if (!_objects.empty()) {
        Clear();
    }
}

}  // namespace Engine
