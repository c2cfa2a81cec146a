#pragma once
// Container: dependency injection for services and scene objects.
// - A single binding is bound to its type and to the interfaces named when
//   binding; binding a type twice is an error.
// - Eager bindings are created right after installation, in binding order
//   (dependencies first, on demand). An existing instance is not injected by
//   its binding; created objects get constructor parameters first, then
//   field injection (IInjectable).
// - Initialize runs in binding order once every eager object exists; Dispose
//   in reverse binding order at teardown.
// - Instantiate builds a template inactive, injects every component in it,
//   then activates it.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/di/IInitializable.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/IDisposable.h"

namespace Engine {

class EngineContext;
class GameObject;
class Scene;
class Template;
class Transform;

class ContainerException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Container {
public:
    Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container();

    // Binds an object that already exists (a scene component, an asset).
    template <class T, class... Interfaces>
    void BindInstance(T& instance, bool eager = false) {
        std::size_t index = AddBinding<T, Interfaces...>(eager);
        Store<T, Interfaces...>(_bindings[index], instance);
    }

    // Binds an object the container creates with `factory` when first needed
    // (or right after installation when eager).
    template <class T, class... Interfaces>
    void BindFactory(std::function<std::unique_ptr<T>(Container&)> factory, bool eager = true) {
        std::size_t index = AddBinding<T, Interfaces...>(eager);
        _bindings[index].Create = [this, index, factory = std::move(factory)]() {
            std::unique_ptr<T> created = factory(*this);
            T& object = *created;
            Binding& binding = _bindings[index];
            binding.Owned =
                std::shared_ptr<void>(created.release(), [](void* p) { delete static_cast<T*>(p); });
            Store<T, Interfaces...>(binding, object);
            if constexpr (std::is_base_of_v<IInjectable, T>) {
                static_cast<IInjectable&>(object).Inject(*this);
            }
        };
    }

    // Constructor injection by parameter types: T(Args&...).
    template <class T, class... Interfaces>
    struct With {
        template <class... Args>
        static void New(Container& container, bool eager = true) {
            container.BindFactory<T, Interfaces...>(
                [](Container& c) { return std::make_unique<T>(c.Resolve<Args>()...); }, eager);
        }
    };

    template <class T>
    T& Resolve() {
        T* found = TryResolve<T>();
        if (found == nullptr) {
            throw ContainerException(std::string("nothing is bound to ") + typeid(T).name());
        }
        return *found;
    }

    template <class T>
    T* TryResolve() {
        auto it = _byType.find(std::type_index(typeid(T)));
        if (it == _byType.end()) {
            return nullptr;
        }
        return static_cast<T*>(Instance(it->second.Binding, it->second.TypeSlot));
    }

    // Whether the object bound to T exists yet (created or given).
    template <class T>
    bool IsCreated() const {
        auto it = _byType.find(std::type_index(typeid(T)));
        return it != _byType.end() && _bindings[it->second.Binding].Ready;
    }

    template <class T>
    bool IsBound() const {
        return _byType.count(std::type_index(typeid(T))) > 0;
    }

    // Creates the eager bindings in binding order, then runs Initialize on
    // every initialisable one, in binding order.
    void CreateEagerAndInitialize();
    // Field injection into every injectable component under `root` (inactive
    // ones too).
    void InjectGameObject(GameObject& root);
    // Field injection into every injectable component of the scene.
    void InjectScene(Scene& scene);
    // Under `parent`, or as a root object of the container's scene.
    GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
    // The scene that root templates go into (the scene context sets it).
    void SetScene(Scene& scene) { _scene = &scene; }
    // The engine services of that scene, for factories of services that need
    // the clock, the streams or the store; throws when no scene is set.
    EngineContext& Context() const;
    // Disposes the disposable bindings in reverse binding order, then
    // destroys what the container created. Safe to call twice.
    void Dispose();

private:
    struct Binding {
        std::string Name;
        bool Eager = false;
        std::function<void()> Create;
        std::shared_ptr<void> Owned;
        std::vector<void*> Pointers;  // one per bound type, in binding order
        IInitializable* Initializable = nullptr;
        IDisposable* Disposable = nullptr;
        bool Creating = false;
        bool Ready = false;
    };
    Scene* _scene = nullptr;
    struct TypeEntry {
        std::size_t Binding;
        std::size_t TypeSlot;
    };

    template <class T, class... Interfaces>
    std::size_t AddBinding(bool eager) {
        std::size_t index = _bindings.size();
        std::vector<std::type_index> types{std::type_index(typeid(T)),
                                           std::type_index(typeid(Interfaces))...};
        for (const auto& type : types) {
            if (_byType.count(type) > 0) {
                throw ContainerException(std::string("type bound twice: ") + type.name());
            }
        }
        Binding binding;
        binding.Name = typeid(T).name();
        binding.Eager = eager;
        _bindings.push_back(std::move(binding));
        for (std::size_t slot = 0; slot < types.size(); ++slot) {
            _byType.emplace(types[slot], TypeEntry{index, slot});
        }
        return index;
    }

    template <class T, class... Interfaces>
    static void Store(Binding& binding, T& object) {
        binding.Pointers = {static_cast<void*>(&object),
                            static_cast<void*>(static_cast<Interfaces*>(&object))...};
        if constexpr (std::is_base_of_v<IInitializable, T>) {
            binding.Initializable = &object;
        }
        if constexpr (std::is_base_of_v<IDisposable, T>) {
            binding.Disposable = &object;
        }
        binding.Ready = true;
    }

    void* Instance(std::size_t bindingIndex, std::size_t typeSlot);

    std::vector<Binding> _bindings;
    std::unordered_map<std::type_index, TypeEntry> _byType;
    bool _disposed = false;
};

}  // namespace Engine
