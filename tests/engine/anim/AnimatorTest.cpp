/*
 * Checks an animator's parameter store and when it calls its pose. Parameters can be reached by
 * name or by the hash of the name, and both keys must lead to one value that converts when read as
 * another type. The pose tests build a small scene and step it by hand, logging the delta of each
 * pose call, so the length of the log tells how many frames were posed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

// Swings the "Arm" child by Speed_f × 90 degrees per second and logs each call.
class SwingPose final : public IAnimatorPose {
public:
    explicit SwingPose(std::vector<float>& deltas) : _deltas(deltas) {}
    // The angle is accumulated across calls, so the arm's final rotation depends on every delta
    // received. Without an "Arm" child the call is still logged.
    void Pose(Animator& animator, float deltaTime) override {
        _deltas.push_back(deltaTime);
        _angle += animator.GetFloat("Speed_f") * 90.0f * deltaTime;
        if (Transform* arm = animator.GetTransform().Find("Arm")) {
            arm->SetLocalEulerAngles(Vector3{_angle, 0.0f, 0.0f});
        }
    }

private:
    std::vector<float>& _deltas;
    float _angle = 0.0f;
};

// Members are initialised in declaration order, and that order matters: the scene needs to exist
// before the figure, and the figure before its arm and animator.
struct World {
    Time time;
    Scene scene;
    // The comma expression is there to run Provide during member initialisation, so the clock is
    // in the context before any object or component is created.
    bool provided = (scene.Context().Provide(time), true);
    GameObject& figure = scene.CreateGameObject("Figure");
    Transform& arm = scene.CreateGameObject("Arm", &figure.GetTransform()).GetTransform();
    Animator& animator = figure.AddComponent<Animator>();
    std::vector<float> deltas;

    // The pose keeps a reference to `deltas`; the constructor body runs after all members are
    // initialised, so the list already exists.
    World() { animator.SetPose(std::make_unique<SwingPose>(deltas)); }

    void Frame(float delta = 0.1f) {
        // Time moves first, so the updates below see this frame's delta and not the previous one.
        time.Advance(delta);
        scene.RunStart();
        scene.RunUpdate();
        scene.RunLateUpdate();
        scene.ProcessDestroyed();
    }
};

}  // namespace

TEST(Animator, StringToHashIsFnv1aAndStable) {
    struct Case {
        const char* Name;
        unsigned Hash;
    };
    // 0x811c9dc5 is the 32-bit FNV-1a offset basis, the hash before any byte is mixed in. For "a"
    // it is XORed with 0x61 and multiplied by the prime 0x01000193, giving 0xe40c292c.
    const Case cases[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // All three hashes have the top bit set and would be negative as int, hence the cast
        // before comparing.
        EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash(c.Name)), c.Hash);
    }
    // The figures' parameter names must not share an id.
    const char* names[] = {"Speed_f",           "Animation_int", "Death_b", "DeathType_int",
                           "Body_Horizontal_f", "Crouch_b",      "Shoot_b", "WeaponType_int"};
    std::set<int> ids;
    for (const char* name : names) {
        // insert reports false in `second` when the id is already in the set, which names the
        // colliding parameter.
        EXPECT_TRUE(ids.insert(Animator::StringToHash(name)).second) << name;
    }
}

TEST(Animator, ByNameAndByIdAccessAgree) {
    Scene scene;
    auto& animator = scene.CreateGameObject("Figure").AddComponent<Animator>();
    const int speed = Animator::StringToHash("Speed_f");
    const int animation = Animator::StringToHash("Animation_int");
    const int death = Animator::StringToHash("Death_b");
    const int crouch = Animator::StringToHash("Crouch_b");

    animator.SetFloat("Speed_f", 0.75f);
    animator.SetInteger(animation, 4);
    animator.SetBool("Death_b", true);
    animator.SetBool(crouch, true);
    // Each value is read through the key it was not written with, except where the next writes
    // swap the direction.
    EXPECT_EQ(animator.GetFloat(speed), 0.75f);
    EXPECT_EQ(animator.GetInteger("Animation_int"), 4);
    EXPECT_TRUE(animator.GetBool(death));
    EXPECT_TRUE(animator.GetBool("Crouch_b"));

    // Writes through either key land on the same parameter.
    animator.SetFloat(speed, 0.25f);
    animator.SetBool("Crouch_b", false);
    EXPECT_EQ(animator.GetFloat("Speed_f"), 0.25f);
    EXPECT_FALSE(animator.GetBool(crouch));
}

TEST(Animator, UnknownParametersReadAsZeroUntilTheirFirstWrite) {
    Scene scene;
    auto& animator = scene.CreateGameObject("Figure").AddComponent<Animator>();
    const int weapon = Animator::StringToHash("WeaponType_int");
    EXPECT_EQ(animator.GetInteger(weapon), 0);
    EXPECT_EQ(animator.GetFloat("Body_Horizontal_f"), 0.0f);
    EXPECT_FALSE(animator.GetBool("Shoot_b"));
    EXPECT_FALSE(animator.HasParameter(weapon));  // reading creates nothing
    animator.SetInteger(weapon, 2);
    EXPECT_TRUE(animator.HasParameter(weapon));
    EXPECT_EQ(animator.GetInteger("WeaponType_int"), 2);
}

TEST(Animator, AParameterReadAsAnotherTypeConverts) {
    Scene scene;
    auto& animator = scene.CreateGameObject("Figure").AddComponent<Animator>();
    struct Case {
        float Written;
        int AsInteger;
        bool AsBool;
    };
    // Integers truncate toward zero and saturate: 2.7 reads 2, -2.7 reads -2 and 1e20 reads the
    // largest int. Bool is tested on the stored float, not on the truncated integer, so 0.25 reads
    // 0 yet true. NaN reads 0 and true. A bare cast to int would be undefined for 1e20 and NaN.
    const Case cases[] = {
        {2.7f, 2, true},
        {-2.7f, -2, true},
        {0.25f, 0, true},
        {0.0f, 0, false},
        {1e20f, std::numeric_limits<int>::max(), true},
        {std::nanf(""), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Written);
        animator.SetFloat("Value_f", c.Written);
        EXPECT_EQ(animator.GetInteger("Value_f"), c.AsInteger);
        EXPECT_EQ(animator.GetBool("Value_f"), c.AsBool);
    }
    // 16777217 is 2^24 + 1, which a float would round to 16777216, so the value cannot be stored
    // as a float alone.
    animator.SetInteger("Value_f", 16777217);  // beyond float precision: the int stays exact
    EXPECT_EQ(animator.GetInteger("Value_f"), 16777217);
    animator.SetBool("Value_f", true);
    EXPECT_EQ(animator.GetInteger("Value_f"), 1);
    EXPECT_EQ(animator.GetFloat("Value_f"), 1.0f);
}

TEST(Animator, PoseRunsEveryUpdateWithTheGameDelta) {
    World world;
    world.animator.SetFloat("Speed_f", 1.0f);
    world.Frame(0.1f);
    world.time.SetTimeScale(0.5f);
    world.Frame(0.1f);
    ASSERT_EQ(world.deltas.size(), 2u);
    EXPECT_FLOAT_EQ(world.deltas[0], 0.1f);
    EXPECT_FLOAT_EQ(world.deltas[1], 0.05f);
    // The first frame adds 90 × 0.1 = 9° and the half-speed one 90 × 0.05 = 4.5°.
    EXPECT_NEAR(world.arm.LocalEulerAngles().x, 13.5f, 1e-3f);  // 90°/s over 0.15 s of game time
}

TEST(Animator, PoseRunsOnlyWhileEnabledAndActive) {
    World world;
    world.Frame();
    world.animator.SetEnabled(false);
    world.Frame();
    EXPECT_EQ(world.deltas.size(), 1u);
    world.animator.SetEnabled(true);
    world.Frame();
    EXPECT_EQ(world.deltas.size(), 2u);
    // The animator itself stays enabled here; an inactive game object is enough to stop the pose.
    world.figure.SetActive(false);
    world.Frame();
    EXPECT_EQ(world.deltas.size(), 2u);
    world.figure.SetActive(true);
    world.Frame();
    EXPECT_EQ(world.deltas.size(), 3u);
}
