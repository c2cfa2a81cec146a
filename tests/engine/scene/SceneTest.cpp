/*
 * Drives scenes by hand and compares lifecycle calls, tree walks and transform results with the
 * expected ones. RunFrame plays one frame, and the component classes write their calls into a log
 * owned by the test. The scene's teardown can still write to that log, so it has to be declared
 * before the scene. Many tests clear the log between steps so that a comparison sees one phase
 * alone. A recurring rule is that registration order decides who runs first in a pass, also after
 * a component was disabled or sat out for a while.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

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
    // A reference, so that calls made while the scene is torn down still reach the test's list.
    // The list must outlive the component.
    std::vector<std::string>& _log;
    std::string _name;
};

// Starts come before updates, so a new component gets its first Update in the same frame as its
// Start. Destruction comes last, so an object queued during the frame still finishes it.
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
    // Destroy has only queued the object, so neither OnDisable nor OnDestroy is logged yet.
    EXPECT_EQ(log.back(), "r.Update");
    scene.ProcessDestroyed();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update",
                                             "r.OnDisable", "r.OnDestroy"}));
}

TEST(Scene, DestructionHappensAtTheEndOfTheFrameAndTakesChildren) {
    Scene scene;
    auto& parent = scene.CreateGameObject("Parent");
    auto& child = scene.CreateGameObject("Child", &parent.GetTransform());
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    scene.Destroy(parent);
    scene.Destroy(child);  // queued after its parent: already gone by then
    // Until ProcessDestroyed runs, the queued objects still answer to references and to Find.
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
    // Drops the startup calls and the OnDisable caused by deactivating the parent, so that the
    // empty log below speaks for the frame alone.
    log.clear();
    RunFrame(scene);
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    RunFrame(scene);
    // Coming back brings OnEnable but no second Awake or Start.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable", "c.Update"}));
}

TEST(Scene, InstantiateRunsStartupHandlersAfterTheInjectionStep) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    // The components are added while the template builds its tree, yet their Awake must wait until
    // the injection callback has run. Otherwise "root.Awake" would be logged before "inject".
    FunctionTemplate unit("Unit", [&](Scene& s, Transform* parent) -> GameObject& {
        auto& root = s.CreateGameObject("Unit", parent);
        root.AddComponent<Recorder>(log, "root");
        auto& body = s.CreateGameObject("Body", &root.GetTransform());
        body.AddComponent<Recorder>(log, "body");
        return root;
    });
    auto& holder = scene.CreateGameObject("Holder");
    auto& copy =
        scene.Instantiate(unit, &holder.GetTransform(), [&](GameObject&) { log.push_back("inject"); });
    // Each object gets Awake and OnEnable together, the root before its child, rather than all
    // Awakes first.
    EXPECT_EQ(log, (std::vector<std::string>{"inject", "root.Awake", "root.OnEnable", "body.Awake",
                                             "body.OnEnable"}));
    EXPECT_EQ(copy.GetTransform().Parent(), &holder.GetTransform());
}

TEST(Scene, AFailedInstantiationLeavesNothingToWakeWithTheNextOne) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    FunctionTemplate broken("Broken", [&](Scene& s, Transform* parent) -> GameObject& {
        auto& root = s.CreateGameObject("Broken", parent);
        root.AddComponent<Recorder>(log, "broken");
        // Throws after a component was added, so its startup is still pending when the
        // instantiation fails. That entry must be dropped, or the next Instantiate would log
        // "broken.Awake".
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

// Visiting without a list walks the same components in the same order as
// collecting them, inactive ones only when asked.
TEST(Scene, ComponentsInChildrenVisitedInTheOrderTheyAreCollected) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& root = scene.CreateGameObject("Root");
    auto& first = scene.CreateGameObject("First", &root.GetTransform());
    auto& deep = scene.CreateGameObject("Deep", &first.GetTransform());
    auto& hidden = scene.CreateGameObject("Hidden", &root.GetTransform());
    auto& last = scene.CreateGameObject("Last", &root.GetTransform());
    root.AddComponent<Recorder>(log, "root");
    // Added before the components of its parent object, so the order in which components are added
    // differs from the order of the tree.
    deep.AddComponent<Recorder>(log, "deep");
    first.AddComponent<Recorder>(log, "first");
    first.AddComponent<Recorder>(log, "first2");
    hidden.AddComponent<Recorder>(log, "hidden");
    last.AddComponent<Recorder>(log, "last");
    hidden.SetActive(false);
    for (bool includeInactive : {false, true}) {
        std::vector<Recorder*> collected;
        root.GetComponentsInChildren(collected, includeInactive);
        std::vector<Recorder*> visited;
        root.ForEachComponentInChildren<Recorder>([&](Recorder& r) { visited.push_back(&r); },
                                                  includeInactive);
        EXPECT_EQ(visited, collected);
        // Six recorders exist and one sits on the inactive object, which leaves five when inactive
        // ones are skipped.
        EXPECT_EQ(visited.size(), includeInactive ? 6u : 5u);
    }
    std::vector<Recorder*> none;
    // The walk starts at the inactive object itself, which gets no exception for being the
    // starting point.
    hidden.ForEachComponentInChildren<Recorder>([&](Recorder& r) { none.push_back(&r); });
    EXPECT_TRUE(none.empty());
}

TEST(Transform, WorldPoseFollowsParentsAndSetParentKeepsWorldPose) {
    Scene scene;
    auto& parent = scene.CreateGameObject("Parent");
    auto& child = scene.CreateGameObject("Child", &parent.GetTransform());
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
    child.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    // The parent's turn of 90 degrees about y carries the child's local (0, 0, 1) to (1, 0, 0).
    // Added to the parent's x of 10, that gives 11.
    Vector3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    // Without a parent, local and world pose are the same, so the child has to take over both the
    // offset of 11 and the 90 degree turn.
    child.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(child.GetTransform().Position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

namespace {

// Starts in order and, from its Start, wakes another object's component.
class Waker : public Component {
public:
    Waker(std::vector<std::string>& log, std::string name, GameObject*& wakes)
        : _log(log), _name(std::move(name)), _wakes(wakes) {}

protected:
    void Start() override {
        _log.push_back(_name + ".Start");
        if (_wakes != nullptr) {
            _wakes->SetActive(true);
        }
    }
    void LateUpdate() override { _log.push_back(_name + ".LateUpdate"); }

private:
    std::vector<std::string>& _log;
    std::string _name;
    // A reference to the test's pointer, not a copy: the target can be filled in after this
    // component is built and is read when Start runs. Null means that nobody is woken.
    GameObject*& _wakes;
};

}  // namespace

TEST(Scene, StartsKeepRegistrationOrderWhenOneStartWakesAnother) {
    // b wakes a (registered before it), c wakes d (after it): d starts in the
    // same pass, a in the next frame's, as a walk in registration order does.
    std::vector<std::string> log;
    Scene scene;
    GameObject* none = nullptr;
    auto& a = scene.CreateGameObject("A");
    a.AddComponent<Waker>(log, "a", none);
    // Deactivated before its first Start, so that Start remains due until the object is active
    // again.
    a.SetActive(false);
    GameObject* wakesA = &a;
    scene.CreateGameObject("B").AddComponent<Waker>(log, "b", wakesA);
    GameObject* wakesD = nullptr;
    // Still null at this point because the fourth object does not exist yet. It is set before
    // RunStart, and the component sees the change through its reference.
    scene.CreateGameObject("C").AddComponent<Waker>(log, "c", wakesD);
    auto& d = scene.CreateGameObject("D");
    d.AddComponent<Waker>(log, "d", none);
    d.SetActive(false);
    wakesD = &d;
    scene.RunStart();
    EXPECT_EQ(log, (std::vector<std::string>{"b.Start", "c.Start", "d.Start"}));
    log.clear();
    // The first object was woken after the pass had gone by its place, so its Start falls into
    // this pass.
    scene.RunStart();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start"}));
    log.clear();
    // A third pass finds nothing left, which shows that no Start is run twice.
    scene.RunStart();
    EXPECT_TRUE(log.empty());
}

TEST(Scene, UpdatesAndLateUpdatesReachTheirOwnersInOrderThroughDisablingDestroyingAndAdding) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still logs
    Scene scene;
    GameObject* none = nullptr;
    auto& object = scene.CreateGameObject("A");
    auto& r1 = object.AddComponent<Recorder>(log, "r1");  // Update only
    object.AddComponent<Waker>(log, "w", none);           // LateUpdate only
    auto& r2 = object.AddComponent<Recorder>(log, "r2");
    RunFrame(scene);
    log.clear();
    RunFrame(scene);
    // The late update comes after both updates although its component was added between the two
    // recorders: the passes are separate, and registration order holds within each.
    EXPECT_EQ(log, (std::vector<std::string>{"r1.Update", "r2.Update", "w.LateUpdate"}));

    r1.SetEnabled(false);
    // Only queued, so this recorder still updates in the coming frame and is disabled and
    // destroyed at its end. The disabled one is skipped at once.
    scene.Destroy(r2);
    log.clear();
    RunFrame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"r2.Update", "w.LateUpdate", "r2.OnDisable", "r2.OnDestroy"}));
    r1.SetEnabled(true);
    object.AddComponent<Recorder>(log, "r3");
    log.clear();
    RunFrame(scene);
    // The re-enabled recorder gets no second Start and updates ahead of the newcomer, as it kept
    // its earlier place.
    EXPECT_EQ(log, (std::vector<std::string>{"r3.Start", "r1.Update", "r3.Update", "w.LateUpdate"}));
}

TEST(Transform, PointsRoundTripThroughRotatedScaledParents) {
    Scene scene;
    auto& root = scene.CreateGameObject("Root");
    auto& middle = scene.CreateGameObject("Middle", &root.GetTransform());
    auto& leaf = scene.CreateGameObject("Leaf", &middle.GetTransform());
    root.GetTransform().SetPosition({3.0f, -1.0f, 7.0f});
    root.GetTransform().SetRotation(Math::Euler(10.0f, 35.0f, -20.0f));
    root.GetTransform().SetLocalScale(Vector3{2.0f});
    middle.GetTransform().SetLocalPosition({0.5f, 1.0f, -2.0f});
    middle.GetTransform().SetLocalRotation(Math::Euler(0.0f, -70.0f, 15.0f));
    leaf.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.25f});
    leaf.GetTransform().SetLocalScale({1.0f, 3.0f, 0.5f});
    // Refers to the live transform, so the checks after the middle object moves read the new pose
    // through it.
    const Transform& t = leaf.GetTransform();
    // The matrix of the chain, multiplied out by hand.
    auto local = [](const Transform& x) {
        // Scale applies to a point first, then rotation, then translation, as the rightmost matrix
        // acts first.
        return glm::translate(Matrix4{1.0f}, x.LocalPosition()) * glm::mat4_cast(x.LocalRotation()) *
               glm::scale(Matrix4{1.0f}, x.LocalScale());
    };
    Matrix4 chain = local(root.GetTransform()) * local(middle.GetTransform()) * local(t);
    // Compares both ways of mapping a point, the direct methods and the matrices, with the
    // hand-made chain. The way back must return the original point.
    for (const Vector3& point : {Vector3{0.0f}, Vector3{1.0f, 2.0f, 3.0f}, Vector3{-4.0f, 0.5f, 9.0f}}) {
        Vector3 world = t.TransformPoint(point);
        Vector3 expected = Vector3(chain * Vector4(point, 1.0f));
        Vector3 fromMatrix = Vector3(t.LocalToWorld() * Vector4(point, 1.0f));
        Vector3 back = t.InverseTransformPoint(world);
        Vector3 backFromMatrix = Vector3(t.WorldToLocal() * Vector4(world, 1.0f));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(world[i], expected[i], 1e-4f);
            EXPECT_NEAR(fromMatrix[i], expected[i], 1e-4f);
            EXPECT_NEAR(back[i], point[i], 1e-4f);
            EXPECT_NEAR(backFromMatrix[i], point[i], 1e-4f);
        }
    }
    // The y scales along the chain are 2, 1 and 3, which multiply to 6.
    EXPECT_NEAR(t.LossyScale().y, 6.0f, 1e-6f);
    // Moving the middle moves the leaf's cached pose too.
    middle.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Vector3 origin = Vector3(local(root.GetTransform()) * Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // With the middle object at its parent's origin, the leaf's offset (1, 0, 0.25) is turned by
    // the middle rotation, doubled by the root's scale, turned by the root and added to the root's
    // position.
    Vector3 leafOrigin =
        origin + root.GetTransform().Rotation() *
                     (2.0f * (middle.GetTransform().LocalRotation() * Vector3{1.0f, 0.0f, 0.25f}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(t.Position()[i], leafOrigin[i], 1e-4f);
    }
}

namespace {

// Logs its updates; sits out after one when told to, and may wake another
// sleeper from its Update.
class Sleeper : public Component {
public:
    Sleeper(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}

    // Lets the test and other sleepers call WakeUpdate on this one.
    void Wake() { WakeUpdate(); }
    bool SleepAfterUpdate = false;
    // Not owned. Null means that this sleeper wakes nobody.
    Sleeper* WakesInUpdate = nullptr;

protected:
    // The name is logged before sitting out, so the update that asks for the rest still counts and
    // the gap begins with the next pass.
    void Update() override {
        _log.push_back(_name);
        if (WakesInUpdate != nullptr) {
            WakesInUpdate->Wake();
        }
        if (SleepAfterUpdate) {
            SitOutUpdate();
        }
    }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

}  // namespace

TEST(Scene, ComponentsSittingOutUpdatesComeBackInTheirRegistrationPlace) {
    // Five sleepers a..e. A wake that comes before the walk reaches the
    // sleeper's place is served in the same pass, in that place; one that
    // comes after it, in the next pass: as if it had stayed in the list.
    struct Case {
        const char* what;
        // An index into the sleepers, so 0 is a and 4 is e.
        int sleeper;            // who sat out last frame
        int waker;              // who wakes it during this frame's pass; -1: woken before the pass
        // With sleeper 1 and waker 3, the pass is already beyond b when d wakes it, so this frame
        // reads "acde" and the next "abcde".
        const char* thisFrame;  // the updates of the frame of the wake
        const char* nextFrame;
    };
    const Case cases[] = {
        {"woken between frames", 2, -1, "abcde", "abcde"},
        {"woken by an earlier one", 3, 1, "abcde", "abcde"},
        {"woken by a later one", 1, 3, "acde", "abcde"},
        {"woken by the one before it", 4, 3, "abcde", "abcde"},
        {"woken by the last one", 0, 4, "bcde", "abcde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        Scene scene;
        std::vector<Sleeper*> sleepers;
        for (char name = 'a'; name <= 'e'; ++name) {
            sleepers.push_back(&scene.CreateGameObject(std::string(1, name))
                                    .AddComponent<Sleeper>(log, std::string(1, name)));
        }
        Sleeper& sleeper = *sleepers[static_cast<std::size_t>(c.sleeper)];
        sleeper.SleepAfterUpdate = true;
        RunFrame(scene);
        // Cleared after one frame so that the sleeper stays in the updates once it is woken.
        sleeper.SleepAfterUpdate = false;
        log.clear();
        // Two idle frames show that the rest lasts until a wake. For sleeper 2 the log reads
        // "abde" twice.
        RunFrame(scene);
        RunFrame(scene);
        std::string idle;
        for (const std::string& entry : log) {
            idle += entry;
        }
        std::string expectedIdle = "abcde";
        expectedIdle.erase(static_cast<std::size_t>(c.sleeper), 1);
        EXPECT_EQ(idle, expectedIdle + expectedIdle);

        if (c.waker < 0) {
            sleeper.Wake();
        } else {
            // Stays set for both frames below, so in the second one a sleeper that is already
            // awake is woken again and must still update just once.
            sleepers[static_cast<std::size_t>(c.waker)]->WakesInUpdate = &sleeper;
        }
        for (const char* expected : {c.thisFrame, c.nextFrame}) {
            log.clear();
            RunFrame(scene);
            std::string frame;
            for (const std::string& entry : log) {
                frame += entry;
            }
            EXPECT_EQ(frame, expected);
        }
    }
}

TEST(Scene, AComponentWokenInTheFrameItSitsOutKeepsOneUpdateAFrame) {
    std::vector<std::string> log;
    Scene scene;
    auto& a = scene.CreateGameObject("A").AddComponent<Sleeper>(log, "a");
    auto& b = scene.CreateGameObject("B").AddComponent<Sleeper>(log, "b");
    // b sits out and a wakes it again before the list is pruned, every frame.
    b.SleepAfterUpdate = true;
    // Here b updates once and then sits out, so the frames that follow begin with it asleep.
    RunFrame(scene);
    log.clear();
    // Since a runs first, its wake reaches b before the pass gets to b's place, and b updates in
    // that same frame before sitting out again.
    a.WakesInUpdate = &b;
    RunFrame(scene);
    RunFrame(scene);
    b.Wake();
    // Two wakes between frames, and a third from a during the pass, still give b a single update.
    b.Wake();
    RunFrame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
}

TEST(Scene, AComponentDestroyedOnItsWayBackToTheUpdatesIsForgotten) {
    std::vector<std::string> log;
    Scene scene;
    scene.CreateGameObject("A").AddComponent<Sleeper>(log, "a");
    auto& doomed = scene.CreateGameObject("B");
    auto& b = doomed.AddComponent<Sleeper>(log, "b");
    auto& c = scene.CreateGameObject("C").AddComponent<Sleeper>(log, "c");
    b.SleepAfterUpdate = true;
    c.SleepAfterUpdate = true;
    RunFrame(scene);
    // Both are woken after the pass; b dies at the end of the frame.
    b.Wake();
    c.Wake();
    // Lets c keep updating after its wake, while the wake of b is still pending when its object is
    // destroyed.
    c.SleepAfterUpdate = false;
    scene.Destroy(doomed);
    // The pending wake of b must go with it, or the next pass would reach a component that no
    // longer exists. The wake of c has to survive that removal.
    scene.ProcessDestroyed();
    log.clear();
    RunFrame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}
