#pragma once
// Scene: owns every scene object and runs the component lifecycle. Destroy is
// carried out at the end of the frame (ProcessDestroyed): until then the
// object still exists and its handlers have not run; afterwards every Ref to
// it reads false.
//
// A scene knows the engine context whose services its components use (its
// clock, tweens, physics...). A scene made without one has an empty context
// of its own: enough for objects and components that need no service.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/detail/TransformPool.h"

namespace Engine {

class Scene {
public:
    Scene();
    // `context` outlives the scene.
    explicit Scene(EngineContext& context) : _context(&context) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    // Builds the template inactive, calls `beforeActivate` on its root (the
    // injection step), then runs the lifecycle of everything in it.
    GameObject& Instantiate(const Template& source, Transform* parent = nullptr,
                            const std::function<void(GameObject&)>& beforeActivate = {});

    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // A root object by name, or a path "Root/Child/Grandchild".
    GameObject* Find(const std::string& path) const;

    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Component* component : _components) {
            if (component == nullptr ||
                (!includeInactive && !component->GetGameObject().ActiveInHierarchy())) {
                continue;
            }
            if (auto* match = dynamic_cast<T*>(component)) {
                return match;
            }
        }
        return nullptr;
    }

    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* component : _components) {
            if (component == nullptr ||
                (!includeInactive && !component->GetGameObject().ActiveInHierarchy())) {
                continue;
            }
            if (auto* match = dynamic_cast<T*>(component)) {
                out.push_back(match);
            }
        }
    }

    std::size_t ObjectCount() const { return _objectCount; }

    EngineContext& Context() const { return *_context; }

    // Frame steps, called by the application in frame order.
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroyed();

    // Destroys everything now, running the handlers (scene teardown).
    void Clear();

private:
    friend class GameObject;
    friend class Component;

    void Register(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void DestroyNow(GameObject& object);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    // Heap order: the smallest registration index on top.
    static bool LaterRegistered(const Component* a, const Component* b);
    static void Prefetch(const std::vector<Component*>& list, std::size_t i, std::size_t count);
    void QueueStart(Component& component);
    void Unqueue(Component& component);
    void Compact();
    void UpdateOne(Component& component);
    // A woken component goes back into the update list: during the update
    // pass into this pass when the walk has not reached its place yet, else
    // into the next one.
    void Relist(Component& component);
    void UpdateWokenBefore(std::size_t sceneIndex);
    void MergeWoken();

    std::unique_ptr<EngineContext> _ownContext;
    EngineContext* _context;
    // Before the objects: it outlives them.
    Detail::TransformPool _transforms;
    std::vector<std::unique_ptr<GameObject>> _objects;
    // In registration order. The frame loops visit only what runs: the
    // components that may have an Update or LateUpdate of their own (a type
    // without one leaves after its first call), and those waiting to start.
    std::vector<Component*> _components;
    std::vector<Component*> _updates;
    std::vector<Component*> _lateUpdates;
    // A min-heap by registration index, so starts keep the order of a walk
    // over every component.
    std::vector<Component*> _startQueue;
    std::vector<Component*> _startDeferred;
    // Woken components on their way back into _updates: those due in the
    // running pass (a min-heap by registration index), and the others, merged
    // in before and after each pass through a buffer kept as large as the list.
    std::vector<Component*> _wokenThisPass;
    std::vector<Component*> _woken;
    std::vector<Component*> _mergeBuffer;
    std::size_t _passIndex = 0;  // the registration index the update pass is at
    std::size_t _passEnd = 0;    // registered before the pass began: below this
    bool _inUpdatePass = false;
    // Pending destructions keep the victims' tokens: a child queued after its
    // parent is already gone when its turn comes.
    template <class T>
    struct Pending {
        T* Target;
        std::shared_ptr<LifeToken> Token;
    };
    std::vector<Pending<GameObject>> _pendingObjects;
    std::vector<Pending<Component>> _pendingComponents;
    std::vector<Component*> _pendingAwake;
    std::vector<GameObject*> _subtree;
    std::size_t _objectCount = 0;
    int _suspendAwake = 0;
    bool _needsCompact = false;
    bool _pruneUpdates = false;
    bool _pruneLateUpdates = false;
};

}  // namespace Engine
