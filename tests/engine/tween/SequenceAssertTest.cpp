/*
 * Checks that misuse of a sequence ends the process with a telling message: adding a tween that
 * has started or already sits in a sequence, adding one that loops without end, or adding to a
 * sequence that has played. EXPECT_DEATH runs its statement in a child process, so the objects in
 * the test itself stay as they were.
 */
#include <gtest/gtest.h>

#include "LinearTween.h"
#include "engine/core/AssertDeathTest.h"
#include "engine/scene/Lifetime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

namespace Tweens = Engine::Tweens;
using TweenTests::Linear;

class SequenceDeathTest : public AssertTesting::AssertDeathTest {
protected:
    Engine::TweenManager manager;
    // Owns the tweens whose test is about the tween itself, not its owner.
    Engine::Lifetime testOwner{manager};
    float a = 0.0f;
    float b = 0.0f;
};

}  // namespace

TEST_F(SequenceDeathTest, ATweenThatIsNotFresh) {
    Engine::Tween playing = Linear(testOwner, a, 1.0f, 1.0f);
    // A single update is enough for the tween to count as started.
    manager.Update(0.1f, 0.1f);
    EXPECT_DEATH(Tweens::Sequence(testOwner).Append(playing), "a sequence takes a fresh tween");

    Engine::Tween taken = Linear(testOwner, b, 1.0f, 1.0f);
    Tweens::Sequence(testOwner).Append(taken);
    EXPECT_DEATH(Tweens::Sequence(testOwner).Append(taken), "a sequence takes a fresh tween");
}

TEST_F(SequenceDeathTest, ATweenThatLoopsForEver) {
    EXPECT_DEATH(Tweens::Sequence(testOwner).Append(Linear(testOwner, a, 1.0f, 1.0f).SetLoops(-1)),
                 "cannot loop for ever");
}

TEST_F(SequenceDeathTest, AnItemAddedOnceTheSequencePlays) {
    Engine::Sequence sequence = Tweens::Sequence(testOwner).Append(Linear(testOwner, a, 1.0f, 1.0f));
    manager.Update(0.1f, 0.1f);
    EXPECT_DEATH(sequence.AppendInterval(1.0f), "a sequence is built before it plays");
    // The append above died in the child only, so this one meets the same playing sequence.
    EXPECT_DEATH(sequence.Append(Linear(testOwner, b, 1.0f, 1.0f)), "a sequence is built before it plays");
}
