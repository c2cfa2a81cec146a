/*
 * Steps a TweenManager by hand and compares what the tween shortcuts write to transforms and plain
 * variables with values worked out in advance. The fixture puts its manager in the scene's context
 * before it makes objects; tests then start tweens owned by a transform, a component or a
 * lifetime, advance time through Run and read the results back. Time passes for the tweens just
 * inside Run, so samples do not depend on the wall clock. Later tests cover turning again, targets
 * and owners that die midway, and shakes, which a derived fixture samples from a fixed seed.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "LinearTween.h"
#include "engine/core/Random.h"
#include "engine/core/VectorNear.h"
#include "engine/scene/Component.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/Scene.h"
#include "engine/tween/detail/ShakeTween.h"

namespace {

using Engine::Ease;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Tween;
using Engine::TweenManager;
using Engine::Vector3;
using Engine::Vector4;
namespace Math = Engine::Math;
namespace Tweens = Engine::Tweens;

class TweensTest : public ::testing::Test {
protected:
    TweensTest() {
        // The shortcuts on a transform take no manager argument, so the scene's context has to
        // offer one before a test starts such a tween.
        scene.Context().Provide(manager);
        // A parent moved and turned, so world and local values differ.
        Transform& parent = scene.CreateGameObject("Parent").GetTransform();
        parent.SetPosition({10.0f, 0.0f, 0.0f});
        parent.SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
        // The child sits at local zero under the moved, turned parent: its world position starts
        // at (10, 0, 0) and its world yaw at 90. A shortcut that mixed up world and local space
        // would miss the expected values.
        child = &scene.CreateGameObject("Child", &parent).GetTransform();
    }

    // Passes the same step for both of Update's times, so a tween switched by SetUpdate(true)
    // advances in step with the others.
    void Run(float seconds) { manager.Update(seconds, seconds); }

    Engine::Scene scene;
    // Declared before testOwner, which is built from it; members are destroyed in reverse order,
    // so testOwner goes while the manager still exists.
    TweenManager manager;
    // Owns the tweens whose test is about the tween itself, not its owner.
    Engine::Lifetime testOwner{manager};
    Transform* child = nullptr;
};

// Runs one table of shortcuts through the same steps: reset the child, start a one-second linear
// tween, run half a second, read the property back. Start and Read are paired by hand, so a world
// shortcut must be read through a world getter.
TEST_F(TweensTest, TransformShortcutsMoveTheirPropertyHalfwayAtHalfTime) {
    struct Case {
        const char* Name;
        std::function<Tween(Transform&)> Start;
        std::function<Vector3(const Transform&)> Read;
        Vector3 Halfway;
    };
    // Halfway values are the mean of start and target in the space the shortcut works in. Rotate
    // starts at the parent's world yaw of 90 and heads for 180, giving 135, while LocalRotate
    // starts at 0 and heads for 90, giving 45.
    const Case cases[] = {
        {"Move",
         [](Transform& t) {
             return Tweens::Move(t, {10.0f, 0.0f, 4.0f}, 1.0f);
         },
         [](const Transform& t) { return t.Position(); },
         {10.0f, 0.0f, 2.0f}},
        {"LocalMove",
         [](Transform& t) {
             return Tweens::LocalMove(t, {0.0f, 0.0f, 4.0f}, 1.0f);
         },
         [](const Transform& t) { return t.LocalPosition(); },
         {0.0f, 0.0f, 2.0f}},
        {"Rotate",
         [](Transform& t) { return Tweens::Rotate(t, Math::Euler(0.0f, 180.0f, 0.0f), 1.0f); },
         [](const Transform& t) { return t.EulerAngles(); },
         {0.0f, 135.0f, 0.0f}},
        {"LocalRotate",
         [](Transform& t) { return Tweens::LocalRotate(t, Math::Euler(0.0f, 90.0f, 0.0f), 1.0f); },
         [](const Transform& t) { return t.LocalEulerAngles(); },
         {0.0f, 45.0f, 0.0f}},
        // Angle by angle, not the shortest arc (which would turn back through 315).
        {"LocalEulerAngles",
         [](Transform& t) {
             return Tweens::LocalEulerAngles(t, {0.0f, 270.0f, 0.0f}, 1.0f);
         },
         [](const Transform& t) { return t.LocalEulerAngles(); },
         {0.0f, 135.0f, 0.0f}},
        {"Scale", [](Transform& t) { return Tweens::Scale(t, Vector3{3.0f}, 1.0f); },
         [](const Transform& t) { return t.LocalScale(); }, Vector3{2.0f}},
    };
    for (const Case& c : cases) {
        // The child is shared by the cases, and the one before left it halfway to its target.
        child->SetLocalPosition(Vector3{0.0f});
        child->SetLocalRotation(Math::Identity);
        child->SetLocalScale(Vector3{1.0f});
        // With a linear ease half the time means half the distance; another ease would make the
        // Halfway column wrong.
        Tween tween = c.Start(*child).SetEase(Ease::Linear);
        Run(0.5f);
        SCOPED_TRACE(c.Name);
        ExpectVectorNear(c.Read(*child), c.Halfway);
        // The tween still has half a second to go; left alive, it would keep writing to the child
        // during the next case.
        tween.Kill();
    }
}

// Covers the getter and setter form of To for a Vector4 and a Quaternion. Both tweens belong to
// testOwner because plain variables have no lifetime of their own to tie them to.
TEST_F(TweensTest, ValueShortcutsInterpolateEachType) {
    Vector4 colour{0.0f, 0.0f, 0.0f, 1.0f};
    Quaternion rotation = Math::Identity;
    Tweens::To(
        testOwner, [&] { return colour; }, [&](const Vector4& v) { colour = v; },
        Vector4{1.0f, 0.5f, 0.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        testOwner, [&] { return rotation; }, [&](const Quaternion& q) { rotation = q; },
        Math::Euler(0.0f, 0.0f, 90.0f), 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    // Channels move independently, falling as well as rising: red goes 0 to 1, green 0 to 0.5, and
    // alpha 1 down to 0, which is 0.5 halfway.
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.g, 0.25f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    // Compares the angle between the two rotations rather than their components, which tolerates
    // rounding and does not depend on the sign of the quaternion.
    EXPECT_NEAR(Math::Angle(rotation, Math::Euler(0.0f, 0.0f, 45.0f)), 0.0f, 1e-2f);
}

// An ease may return more than 1, and a rotation must then extrapolate instead of stopping at its
// target.
TEST_F(TweensTest, OvershootingEasesCarryRotationsPastTheirEnd) {
    Tween tween = Tweens::LocalRotate(*child, Math::Euler(0.0f, 90.0f, 0.0f), 1.0f).SetEase(Ease::OutBack);
    Run(0.5f);
    // OutBack at t = 0.5 is 1 + 2.70158 * (-0.5)^3 + 1.70158 * (-0.5)^2 = 1.0876975, so the yaw is
    // about 97.9 degrees, beyond the 90 asked for.
    EXPECT_NEAR(child->LocalEulerAngles().y, 90.0f * 1.0876975f, 1e-2f);
    // Completing must land on the target itself, not on the overshoot reached so far.
    tween.Complete();
    EXPECT_NEAR(child->LocalEulerAngles().y, 90.0f, 1e-3f);
}

// Turning again is killing the running turn and making a new one, whether
// the running one is replayed or not: both transforms take the same
// rotations frame by frame.
TEST_F(TweensTest, RotatingAgainTurnsAsAKillAndANewRotation) {
    struct Case {
        const char* Name;
        std::function<Tween(Transform&)> Running;
        // True when RotateAgain is expected to reuse the running tween; the other cases expect it
        // to make a new one.
        bool Replayed;
    };
    const Quaternion first = Math::Euler(0.0f, 120.0f, 0.0f);
    // The first case is the one that can be replayed. The others differ from it in one respect
    // each: already over after 0.05 s, delayed, turning the local rotation, on real time, or no
    // tween at all.
    const Case cases[] = {
        {"a plain turn under way", [&](Transform& t) { return Tweens::Rotate(t, first, 0.5f); }, true},
        {"a finished turn", [&](Transform& t) { return Tweens::Rotate(t, first, 0.05f); }, false},
        {"a turn with a delay", [&](Transform& t) { return Tweens::Rotate(t, first, 0.5f).SetDelay(0.05f); },
         false},
        {"a turn of the local rotation", [&](Transform& t) { return Tweens::LocalRotate(t, first, 0.5f); },
         false},
        {"a turn on real time", [&](Transform& t) { return Tweens::Rotate(t, first, 0.5f).SetUpdate(true); },
         false},
        {"no turn", [](Transform&) { return Tween{}; }, false},
    };
    for (const Case& c : cases) {
        // Both transforms hang from the same parent and start alike, so a difference between them
        // can come just from the way they were turned again. New ones per case keep earlier turns
        // out.
        Transform& killed = scene.CreateGameObject("Killed", child).GetTransform();
        Transform& again = scene.CreateGameObject("Again", child).GetTransform();
        Tween killedTurn = c.Running(killed);
        Tween againTurn = c.Running(again);
        Run(0.1f);
        const Quaternion second = Math::Euler(0.0f, -40.0f, 0.0f);
        killedTurn.Kill();
        killedTurn = Tweens::Rotate(killed, second, 0.4f);
        // Counted after the first transform's kill and new turn, so that RotateAgain alone can
        // change the number: unchanged means the tween was reused, changed means another was made.
        const std::size_t before = manager.Count();
        Tween turned = Tweens::RotateAgain(againTurn, again, second, 0.4f);
        EXPECT_EQ(manager.Count() == before, c.Replayed) << c.Name;
        if (!c.Replayed) {
            // When a new tween takes over, the old handle must be dead, or two tweens would write
            // the same rotation.
            EXPECT_FALSE(againTurn.IsActive()) << c.Name;
        }
        // Thirty frames of 1/60 s make 0.5 s, longer than the 0.4 s turn, so the comparison also
        // covers the landing and the frames after it. Equality is exact: both paths must do the
        // same arithmetic from the same starting rotation.
        for (int frame = 0; frame < 30; ++frame) {
            Run(1.0f / 60.0f);
            ASSERT_EQ(again.Rotation(), killed.Rotation()) << c.Name << ", frame " << frame;
        }
        EXPECT_NEAR(Math::Angle(again.Rotation(), second), 0.0f, 1e-2f) << c.Name;
        EXPECT_FALSE(turned.IsActive()) << c.Name;
    }
}

// A turn made while the tweens advance waits for the next update; so does
// one turned again from inside an update, however far down the list the
// running turn stands.
TEST_F(TweensTest, RotatingAgainDuringAnUpdateWaitsForTheNextOne) {
    Transform& killed = scene.CreateGameObject("Killed", child).GetTransform();
    Transform& again = scene.CreateGameObject("Again", child).GetTransform();
    const Quaternion second = Math::Euler(0.0f, -40.0f, 0.0f);
    Tween killedTurn;
    Tween againTurn;
    float trigger = 0.0f;
    // Made first, so it fires before either turn advances in its update.
    TweenTests::Linear(testOwner, trigger, 1.0f, 0.1f).OnComplete([&] {
        // Runs from inside manager.Update. The replaced turn would join the list as a new entry,
        // whereas the replayed one stands further down the list being walked and could still be
        // reached in this update; advancing it now would put it one frame ahead.
        killedTurn.Kill();
        killedTurn = Tweens::Rotate(killed, second, 0.4f);
        againTurn = Tweens::RotateAgain(againTurn, again, second, 0.4f);
    });
    killedTurn = Tweens::Rotate(killed, Math::Euler(0.0f, 120.0f, 0.0f), 0.5f);
    againTurn = Tweens::Rotate(again, Math::Euler(0.0f, 120.0f, 0.0f), 0.5f);
    // The trigger fires after about 0.1 s and the second turn takes 0.4 s, so 40 frames (0.67 s)
    // cover the first turn, the switch and the whole second turn.
    for (int frame = 0; frame < 40; ++frame) {
        Run(1.0f / 60.0f);
        ASSERT_EQ(again.Rotation(), killed.Rotation()) << "frame " << frame;
    }
}

// Destroys the target both midway and before its tween has had a single update, since a tween that
// has not started may not have read its start value yet. A shake runs beside the move so that both
// kinds are checked.
TEST_F(TweensTest, ATweenOfADestroyedObjectIsKilledWithoutTouchingIt) {
    struct Case {
        const char* Name;
        float RunBeforeDestroy;
    };
    for (const Case& c : {Case{"while running", 0.5f}, Case{"before starting", 0.0f}}) {
        GameObject& doomed = scene.CreateGameObject("Doomed");
        int completions = 0;
        Tween move =
            Tweens::Move(doomed.GetTransform(), Vector3{5.0f}, 1.0f).OnComplete([&] { ++completions; });
        Tween shake = Tweens::ShakePosition(doomed.GetTransform(), 1.0f, 1.0f);
        if (c.RunBeforeDestroy > 0.0f) {
            Run(c.RunBeforeDestroy);
        }
        scene.Destroy(doomed);
        // Destroy is followed by ProcessDestroyed so that the object is really gone before the
        // next update.
        scene.ProcessDestroyed();
        Run(0.25f);  // the sanitizers catch any touch of the freed transform
        // Completing a killed tween through its handle must do nothing: no write to the freed
        // transform and no OnComplete, hence the zero completions below.
        move.Complete();
        EXPECT_FALSE(move.IsActive()) << c.Name;
        EXPECT_FALSE(shake.IsActive()) << c.Name;
        EXPECT_EQ(completions, 0) << c.Name;
    }
}

// Joins a move of a doomed object with a tween of a local variable. Losing the first must neither
// stall nor kill the sequence: 0.5 s before the loss plus 1 s after it passes the one-second end,
// so the value arrives and the sequence finishes.
TEST_F(TweensTest, ASequenceGoesOnWhenOneOfItsTargetsIsDestroyed) {
    GameObject& doomed = scene.CreateGameObject("Doomed");
    float value = 0.0f;
    Engine::Sequence sequence = Tweens::Sequence(testOwner);
    sequence.Append(Tweens::Move(doomed.GetTransform(), Vector3{5.0f}, 1.0f));
    sequence.Join(Tweens::To(
        testOwner, [&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f));
    Run(0.5f);
    scene.Destroy(doomed);
    scene.ProcessDestroyed();
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
}

// Stands for any component that owns tweens.
class OwnerComponent final : public Engine::Component {};

// Repeats one check for four ways an owner can die. The setter and callbacks just count, so a
// write or call after the death shows up as a changed number.
TEST_F(TweensTest, TweensAndSequencesDieWithTheirOwnerWithoutTouchingAnything) {
    struct Case {
        const char* Name;
        // Makes an owner, and returns it with the way it dies.
        std::function<std::pair<const Engine::Object*, std::function<void()>>()> Make;
    };
    // Held by pointer so that its case can end it early with reset, while the manager and scene
    // live on.
    auto lifetime = std::make_unique<Engine::Lifetime>(manager);
    const Case cases[] = {
        {"scene object",
         [this] {
             GameObject& owner = scene.CreateGameObject("Owner");
             return std::pair<const Engine::Object*, std::function<void()>>{
                 &owner, [this, &owner] { scene.Destroy(owner); }};
         }},
        {"component destroyed alone",
         [this] {
             auto& owner = scene.CreateGameObject("Holder").AddComponent<OwnerComponent>();
             return std::pair<const Engine::Object*, std::function<void()>>{
                 &owner, [this, &owner] { scene.Destroy(owner); }};
         }},
        {"component of a destroyed object",
         [this] {
             GameObject& holder = scene.CreateGameObject("Holder");
             auto& owner = holder.AddComponent<OwnerComponent>();
             return std::pair<const Engine::Object*, std::function<void()>>{
                 &owner, [this, &holder] { scene.Destroy(holder); }};
         }},
        {"lifetime of a service",
         [&lifetime] {
             return std::pair<const Engine::Object*, std::function<void()>>{
                 lifetime.get(), [&lifetime] { lifetime.reset(); }};
         }},
    };
    for (const Case& c : cases) {
        // The owner pointer dangles once kill and ProcessDestroyed have run; it is used before
        // that, to create the tween and the sequence.
        auto [owner, kill] = c.Make();
        int writes = 0;
        int fired = 0;
        Tween tween = Tweens::To(
                          *owner, [] { return 0.0f; }, [&writes](const float&) { ++writes; }, 1.0f, 1.0f)
                          .OnComplete([&fired] { ++fired; });
        Engine::Sequence sequence =
            Tweens::Sequence(*owner).AppendInterval(0.5f).AppendCallback([&fired] { ++fired; });
        // Stops at 0.25 s, before the sequence's callback at 0.5 s and the tween's end at 1 s, so
        // both are still pending when the owner dies.
        Run(0.25f);
        const int writesBefore = writes;
        kill();
        scene.ProcessDestroyed();
        // Would carry the time to 1.25 s, past both ends, had the tween and the sequence survived.
        Run(1.0f);
        tween.Complete();
        sequence.Complete();
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(writes, writesBefore);
        EXPECT_EQ(fired, 0);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(sequence.IsActive());
    }
}

// The count is duration times vibrato with the fraction dropped, and at least 2: 0.35 s at 10
// gives 3.5 and so 3, 0.1 s at 10 gives 1 and is raised to 2, and a vibrato of 0 also gives 2.
TEST(ShakeSegmentsTest, SplitsTheDurationIntoVibratoTimesDurationSegments) {
    struct Case {
        float Duration;
        int Vibrato;
        int Segments;
    };
    for (const Case& c :
         {Case{1.0f, 10, 10}, Case{0.5f, 10, 5}, Case{0.35f, 10, 3}, Case{0.1f, 10, 2}, Case{2.0f, 0, 2}}) {
        EXPECT_EQ(Engine::Detail::ShakeTween::SegmentCount(c.Duration, c.Vibrato), c.Segments)
            << c.Duration << " s at vibrato " << c.Vibrato;
    }
}

class ShakeTest : public TweensTest {
protected:
    // Positions relative to the start, sampled `samples` times evenly up to the end.
    std::vector<Vector3> Shake(float duration, const Vector3& strength, bool fadeOut, int samples) {
        // Reseeds the shared generator on each call, so the offsets depend on the arguments and
        // not on which tests or shakes ran before.
        Engine::Random::Shared().Seed(7);
        Transform& transform = scene.CreateGameObject("Shaken").GetTransform();
        transform.SetPosition(start);
        Tweens::ShakePosition(transform, duration, strength, 10, 90.0f, fadeOut).SetEase(Ease::Linear);
        std::vector<Vector3> offsets;
        for (int i = 0; i < samples; ++i) {
            // The steps add up to the duration, so the last sample is taken at the end of the
            // shake.
            Run(duration / static_cast<float>(samples));
            offsets.push_back(transform.Position() - start);
        }
        return offsets;
    }

    // Away from the origin, so a shake that forgot to add its start position would show as a large
    // offset.
    const Vector3 start{1.0f, 2.0f, 3.0f};
};

// Checks the limit per axis, with a different strength on each, then that the last sample is
// exactly the start. The reach guards against a shake that passes by hardly moving.
TEST_F(ShakeTest, StaysWithinItsStrengthAndEndsAtTheStart) {
    const Vector3 strength{1.0f, 2.0f, 0.5f};
    for (bool fadeOut : {true, false}) {
        std::vector<Vector3> offsets = Shake(1.0f, strength, fadeOut, 60);
        Vector3 reach{0.0f};
        for (const Vector3& offset : offsets) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(std::abs(offset[axis]), strength[axis] + 1e-5f) << "axis " << axis;
                reach[axis] = std::max(reach[axis], std::abs(offset[axis]));
            }
        }
        EXPECT_EQ(offsets.back(), Vector3{0.0f}) << "fade out " << fadeOut;
        EXPECT_GT(Math::Magnitude(reach), 0.5f) << "it does shake";
    }
}

TEST_F(ShakeTest, FadingOutShrinksTheOffsetAtEachSegmentEnd) {
    // Linear ease and one sample per segment: each sample is a segment's target offset.
    const Vector3 strength{1.0f};
    std::vector<Vector3> offsets = Shake(1.0f, strength, true, 10);
    ASSERT_EQ(offsets.size(), 10u);
    // Lengths fall evenly from 1 at the first segment's end to 1/9 at the ninth: for k = 4 it is
    // 6/9, about 0.667. The tenth sample is left out because the last segment returns to the
    // start.
    for (int k = 1; k < 10; ++k) {
        float bound = static_cast<float>(10 - k) / 9.0f;
        float length = Math::Magnitude(offsets[static_cast<std::size_t>(k - 1)]);
        EXPECT_NEAR(length, bound, 1e-3f) << "segment " << k;
    }
}

TEST_F(ShakeTest, ReplaysExactlyFromTheSameSeed) {
    // Both calls reseed and use a new object, so the order in which the two arguments are
    // evaluated does not matter.
    EXPECT_EQ(Shake(0.5f, Vector3{1.0f}, true, 10), Shake(0.5f, Vector3{1.0f}, true, 10));
}

}  // namespace
