/*
 * Checks how a manager looks after its tweens: which ones it runs, what happens when callbacks
 * create or kill tweens in the middle of an update, and when ended ones leave the count. A tween
 * is tied to a manager through the Lifetime given at its creation, and it then runs even if the
 * returned handle is discarded. Each test makes its own manager first and the owner from it, and
 * calls Update directly.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include "LinearTween.h"
#include "engine/scene/Lifetime.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Tween;
using Engine::TweenManager;
namespace Tweens = Engine::Tweens;
using TweenTests::Linear;

TEST(TweenManagerTest, TwoManagersRunOnlyTheTweensOfTheirOwnOwners) {
    TweenManager first;
    TweenManager second;
    Engine::Lifetime firstOwner(first);
    Engine::Lifetime secondOwner(second);
    float a = 0.0f;
    float b = 0.0f;
    Linear(firstOwner, a, 1.0f, 1.0f);
    Linear(secondOwner, b, 1.0f, 1.0f);
    {
        TweenManager later;  // a manager made afterwards takes nothing over
        // Only the first manager is advanced, so b has to stay at 0 while its tween remains
        // counted in the second.
        first.Update(0.5f, 0.5f);
        EXPECT_EQ(later.Count(), 0u);
    }
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(first.Count(), 1u);
    EXPECT_EQ(second.Count(), 1u);
}

TEST(TweenManagerTest, ATweenCreatedDuringUpdateStartsOnTheNextOne) {
    TweenManager manager;
    Engine::Lifetime owner(manager);
    float first = 0.0f;
    float second = 0.0f;
    // Declared outside the callback so that the handle assigned during the update can be examined
    // afterwards.
    Tween created;
    Linear(owner, first, 1.0f, 0.5f).OnComplete([&] { created = Linear(owner, second, 1.0f, 1.0f); });
    manager.Update(0.5f, 0.5f);
    EXPECT_TRUE(created.IsActive());
    EXPECT_FLOAT_EQ(created.Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(second, 0.0f);
    manager.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(second, 0.25f) << "advanced by the whole next frame";
}

TEST(TweenManagerTest, ATweenKilledDuringUpdateDoesNotAdvanceFurther) {
    TweenManager manager;
    Engine::Lifetime owner(manager);
    float killer = 0.0f;
    float victim = 0.0f;
    int victimUpdates = 0;
    // Declared empty before the killer's callback captures it by reference, and filled in below;
    // the killer has to be created first so that it also runs first.
    Tween target;
    Linear(owner, killer, 1.0f, 1.0f).OnUpdate([&] {
        if (killer >= 0.5f) {
            target.Kill();
        }
    });
    target = Linear(owner, victim, 1.0f, 1.0f).OnUpdate([&] { ++victimUpdates; });
    manager.Update(0.25f, 0.25f);
    // The killer reaches 0.5 here and kills the target before the target's turn, so the victim
    // keeps the 0.25 of the first update.
    manager.Update(0.25f, 0.25f);
    manager.Update(0.25f, 0.25f);
    EXPECT_FALSE(target.IsActive());
    EXPECT_FLOAT_EQ(victim, 0.25f) << "killed before its turn in the second update";
    EXPECT_EQ(victimUpdates, 1);
}

TEST(TweenManagerTest, DropsTweensOnceTheyEnded) {
    TweenManager manager;
    Engine::Lifetime owner(manager);
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Linear(owner, a, 1.0f, 0.5f);
    Tween killed = Linear(owner, b, 1.0f, 2.0f);
    Linear(owner, c, 1.0f, 2.0f);
    killed.Kill();
    // Ends the first tween by time, while the second is already killed, leaving one of three.
    manager.Update(1.0f, 1.0f);
    EXPECT_EQ(manager.Count(), 1u);
    EXPECT_FLOAT_EQ(c, 0.5f) << "the survivor keeps running after compaction";
    manager.Update(1.0f, 1.0f);
    EXPECT_EQ(manager.Count(), 0u);
}

TEST(TweenManagerTest, KillAllLeavesValuesAndFiresNothingEvenFromACallback) {
    TweenManager manager;
    Engine::Lifetime owner(manager);
    float a = 0.0f;
    float b = 0.0f;
    int completions = 0;
    // Its value is written before OnUpdate runs, so a reaches 0.5, while the second tween is
    // killed before its turn and b stays at 0.
    Tween first = Linear(owner, a, 1.0f, 1.0f).OnUpdate([&manager] { manager.KillAll(); });
    Tween second = Linear(owner, b, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    manager.Update(0.5f, 0.5f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(manager.Count(), 0u);

    // Shows that the manager still takes new tweens after KillAll, and that the call works the
    // same outside an update.
    Tween third = Linear(owner, b, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    manager.Update(0.5f, 0.5f);
    manager.KillAll();
    manager.Update(1.0f, 1.0f);
    EXPECT_FALSE(third.IsActive());
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(completions, 0);
}

}  // namespace
