/*
 * Exercises the dependency container with small classes that write their constructor and hook
 * calls to one shared log. A test binds types, calls CreateEagerAndInitialize, and then compares
 * the log with the expected order of construction, injection, initialization and disposal. The
 * other tests cover errors for double, missing and circular bindings, instances made outside the
 * container, and injection into objects instantiated from a template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

// Shared by the tests, so one that compares the log clears it first; entries of an earlier test
// would otherwise stay in it.
std::vector<std::string> g_log;

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Storage {
public:
    Storage() { g_log.push_back("Storage()"); }
    int Value = 7;
};

class Greeter final : public IGreeter, public IInitializable, public IDisposable {
public:
    explicit Greeter(Storage& storage) : _storage(storage) { g_log.push_back("Greeter()"); }
    std::string Greet() const override { return "hi " + std::to_string(_storage.Value); }
    void Initialize() override { g_log.push_back("Greeter.Initialize"); }
    void Dispose() override { g_log.push_back("Greeter.Dispose"); }

private:
    Storage& _storage;
};

class Flow final : public IInjectable, public IInitializable, public IDisposable {
public:
    Flow() { g_log.push_back("Flow()"); }
    // Resolving here makes the container build the IGreeter in the middle of Flow's own creation,
    // even though its binding comes later.
    void Inject(Container& container) override {
        g_log.push_back("Flow.Inject");
        Greeter = &container.Resolve<IGreeter>();
    }
    void Initialize() override { g_log.push_back("Flow.Initialize"); }
    void Dispose() override { g_log.push_back("Flow.Dispose"); }
    IGreeter* Greeter = nullptr;
};

class Unit : public Component, public IInjectable {
public:
    void Inject(Container& container) override { Found = container.TryResolve<Storage>(); }
    // Records the order rather than the result: Found is set by Inject, so this is true only if
    // injection came before waking up.
    void Awake() override { AwakeSawInjection = Found != nullptr; }
    Storage* Found = nullptr;
    bool AwakeSawInjection = false;
};

}  // namespace

TEST(Container, CreatesEagerBindingsOnceAndRunsHooksInBindingOrder) {
    g_log.clear();
    {
        Container container;
        container.BindFactory<Flow>([](Container&) { return std::make_unique<Flow>(); });
        // Reachable both as Greeter and as IGreeter; the type given to New is the constructor
        // argument the container has to resolve.
        Container::With<Greeter, IGreeter>::New<Storage>(container);
        Container::With<Storage>::New<>(container);
        container.CreateEagerAndInitialize();
        // Both lookups must lead to one object; the cast is needed because the two references have
        // different static types.
        EXPECT_EQ(&container.Resolve<IGreeter>(), static_cast<IGreeter*>(&container.Resolve<Greeter>()));
        EXPECT_EQ(container.Resolve<Flow>().Greeter->Greet(), "hi 7");
        // Flow is bound first and built first. Its Inject asks for IGreeter, whose constructor
        // needs Storage, so Storage() comes before Greeter(). Initialize waits until all are built
        // and then follows the binding order, not the order in which construction finished.
        EXPECT_EQ(g_log, (std::vector<std::string>{"Flow()", "Flow.Inject", "Storage()", "Greeter()",
                                                   "Flow.Initialize", "Greeter.Initialize"}));
        // Cleared inside the scope so that only entries written while the container is destroyed
        // remain.
        g_log.clear();
    }
    // Disposal runs in reverse, so Greeter goes before Flow, which holds a pointer to it. Storage
    // has no Dispose hook and leaves no entry.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Greeter.Dispose", "Flow.Dispose"}));
}

TEST(Container, BindingATypeTwiceOrNothingBoundIsAnError) {
    Container container;
    Storage storage;
    container.BindInstance<Storage>(storage);
    EXPECT_THROW(container.BindInstance<Storage>(storage), ContainerException);
    EXPECT_THROW(container.Resolve<IGreeter>(), ContainerException);
    // The container resolves to itself without having been bound.
    EXPECT_EQ(&container.Resolve<Container>(), &container);
}

TEST(Container, ExistingInstanceIsNotInjectedByItsBinding) {
    g_log.clear();
    Flow flow;  // outlives the container, which disposes it at teardown
    Container container;
    container.BindInstance<Flow>(flow, true);
    container.CreateEagerAndInitialize();
    // The log has Flow.Initialize but no Flow.Inject: a bound instance gets the later hooks, while
    // injecting it stays with whoever made it.
    EXPECT_EQ(flow.Greeter, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Flow()", "Flow.Initialize"}));
}

TEST(Container, CircularDependencyIsReported) {
    struct A {};
    Container container;
    // The shortest possible cycle: the factory asks for the very type it is building.
    container.BindFactory<A>([](Container& c) {
        c.Resolve<A>();
        return std::make_unique<A>();
    });
    EXPECT_THROW(container.CreateEagerAndInitialize(), ContainerException);
}

TEST(Container, InstantiatedTemplateIsInjectedBeforeItWakesUp) {
    Scene scene;
    Container container;
    container.SetScene(scene);
    Container::With<Storage>::New<>(container);
    container.CreateEagerAndInitialize();
    FunctionTemplate unitTemplate("Unit", [](Scene& s, Transform* parent) -> GameObject& {
        auto& root = s.CreateGameObject("Unit", parent);
        auto& child = s.CreateGameObject("Inner", &root.GetTransform());
        // The Unit sits on the child, so the test passes only if injection reaches below the root
        // of the copy.
        child.AddComponent<Unit>();
        return root;
    });
    GameObject& copy = container.Instantiate(unitTemplate);
    Unit* unit = copy.GetComponentInChildren<Unit>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Found, &container.Resolve<Storage>());
    EXPECT_TRUE(unit->AwakeSawInjection);
}
