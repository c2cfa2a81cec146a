/*
 * Checks that misuse of the input classes ends in an assertion: reading a touch when none is down,
 * scripting a movement of zero frames, or naming a finger outside the range.
 */
#include <gtest/gtest.h>

#include "engine/core/AssertDeathTest.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

using AssertTesting::AssertDeathTest;

TEST_F(AssertDeathTest, ATouchThatIsNotDown) {
    Engine::Input input;
    EXPECT_DEATH(input.GetTouch(0), "no such touch");
}

TEST_F(AssertDeathTest, AScriptedMovementOfNoFramesOrAFingerTooMany) {
    Engine::ScriptedInputSource script;
    EXPECT_DEATH(script.MoveTo({1, 1}, 0), "takes at least one frame");
    // Fingers count from 0, so MaxTouches itself is the first number out of range.
    EXPECT_DEATH(script.Press({1, 1}, Engine::Input::MaxTouches), "a scripted finger runs from 0");
}
