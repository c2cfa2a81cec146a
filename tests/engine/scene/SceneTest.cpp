#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

// Records its lifecycle calls into a shared log.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}

protected:
    void Awake() override { _log.push_back(_name + ".Awake"); }
    void OnEnable() override { _log.push_back(_name + ".OnEnable"); }
    void Start() override { _log.push_back(_name + ".Start"); }
    void Update() override { _log.push_back(_name + ".Update"); }
    void OnDisable() override { _log.push_back(_name + ".OnDisable"); }
    void OnDestroy() override { _log.push_back(_name + ".OnDestroy"); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

void RunFrame(Scene& scene) {
    scene.RunStart();
    scene.RunUpdate();
    scene.RunLateUpdate();
    scene.ProcessDestroyed();
}

}  // namespace

TEST(Scene, LifecycleOfAComponentOnAnActiveObject) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& object = scene.CreateGameObject("A");
    object.AddComponent<Recorder>(log, "r");
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    RunFrame(scene);
    RunFrame(scene);
    scene.Destroy(object);
    EXPECT_EQ(log.back(), "r.Update");
    scene.ProcessDestroyed();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update", "r.OnDisable",
                                             "r.OnDestroy"}));
}

TEST(Scene, DestructionHappensAtTheEndOfTheFrameAndTakesChildren) {
    Scene scene;
    auto& parent = scene.CreateGameObject("Parent");
    auto& child = scene.CreateGameObject("Child", &parent.GetTransform());
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    scene.Destroy(parent);
    scene.Destroy(child);  // queued after its parent: already gone by then
    EXPECT_TRUE(parentRef);
    EXPECT_EQ(scene.Find("Parent/Child"), &child);
    scene.ProcessDestroyed();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Scene, DeactivatedObjectGetsNoUpdatesAndReactivationEnablesAgain) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& parent = scene.CreateGameObject("Parent");
    auto& child = scene.CreateGameObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>(log, "c");
    RunFrame(scene);
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    log.clear();
    RunFrame(scene);
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    RunFrame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable", "c.Update"}));
}

TEST(Scene, InstantiateRunsStartupHandlersAfterTheInjectionStep) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    FunctionTemplate unit("Unit", [&](Scene& s, Transform* parent) -> GameObject& {
        auto& root = s.CreateGameObject("Unit", parent);
        root.AddComponent<Recorder>(log, "root");
        auto& body = s.CreateGameObject("Body", &root.GetTransform());
        body.AddComponent<Recorder>(log, "body");
        return root;
    });
    auto& holder = scene.CreateGameObject("Holder");
    auto& copy = scene.Instantiate(unit, &holder.GetTransform(), [&](GameObject&) { log.push_back("inject"); });
    EXPECT_EQ(log, (std::vector<std::string>{"inject", "root.Awake", "root.OnEnable", "body.Awake", "body.OnEnable"}));
    EXPECT_EQ(copy.GetTransform().Parent(), &holder.GetTransform());
}

TEST(Scene, AFailedInstantiationLeavesNothingToWakeWithTheNextOne) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    FunctionTemplate broken("Broken", [&](Scene& s, Transform* parent) -> GameObject& {
        auto& root = s.CreateGameObject("Broken", parent);
        root.AddComponent<Recorder>(log, "broken");
        throw std::runtime_error("bad content");
    });
    FunctionTemplate fine("Fine", [&](Scene& s, Transform* parent) -> GameObject& {
        auto& root = s.CreateGameObject("Fine", parent);
        root.AddComponent<Recorder>(log, "fine");
        return root;
    });
    EXPECT_THROW(scene.Instantiate(broken), std::runtime_error);
    scene.Instantiate(fine);
    EXPECT_EQ(log, (std::vector<std::string>{"fine.Awake", "fine.OnEnable"}));
}

TEST(Scene, ComponentsInChildrenIncludeInactiveOnlyWhenAsked) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& root = scene.CreateGameObject("Root");
    auto& hidden = scene.CreateGameObject("Hidden", &root.GetTransform());
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(log, "h");
    EXPECT_TRUE(log.empty());  // asleep until first active
    std::vector<Recorder*> found;
    root.GetComponentsInChildren(found);
    EXPECT_TRUE(found.empty());
    root.GetComponentsInChildren(found, true);
    EXPECT_EQ(found.size(), 1u);
}

TEST(Transform, WorldPoseFollowsParentsAndSetParentKeepsWorldPose) {
    Scene scene;
    auto& parent = scene.CreateGameObject("Parent");
    auto& child = scene.CreateGameObject("Child", &parent.GetTransform());
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
    child.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    Vector3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    child.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(child.GetTransform().Position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}
