#pragma once
// A queue of input actions played back one frame at a time, for tests and the
// built-in autoplay player. Deterministic: the same script gives the same
// events on the same frames, whatever the frame rate.
//
// Actions run one after another. Press, Release, Cancel, KeyDown and KeyUp
// each take one frame; MoveTo takes the given number of frames, reaching the
// target on the last; Wait(n) spends n frames doing nothing. So
//
//     script.Press({100, 200}).MoveTo({100, 260}, 3).Release();
//
// gives Began on the first Step, Moved on the next three (20 pixels each), and
// Ended on the fifth. Actions may be queued while the script runs; the player
// adds its next gesture when IsIdle() turns true.
#include <cstddef>
#include <deque>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace Engine {

class ScriptedInputSource {
public:
    // finger: 0..Input::MaxTouches-1.
    ScriptedInputSource& Press(Vector2 position, int finger = 0);
    // Linear movement from where the finger is when the action starts.
    ScriptedInputSource& MoveTo(Vector2 position, int frames, int finger = 0);
    ScriptedInputSource& Release(int finger = 0);
    ScriptedInputSource& Cancel(int finger = 0);
    ScriptedInputSource& KeyDown(KeyCode key);
    ScriptedInputSource& KeyUp(KeyCode key);
    ScriptedInputSource& Wait(int frames);
    // Press and release at one point on consecutive frames.
    ScriptedInputSource& Tap(Vector2 position, int finger = 0) {
        return Press(position, finger).Release(finger);
    }

    // Plays this frame's part of the script into `input`; call once per frame
    // after Input::BeginFrame.
    void Step(Input& input);

    bool IsIdle() const { return _actions.empty(); }
    void Clear() { _actions.clear(); }

private:
    enum class Kind { Press, MoveTo, Release, Cancel, KeyDown, KeyUp, Wait };
    struct Action {
        Kind Type;
        Vector2 Target{0.0f};
        int Finger = 0;
        KeyCode Key = KeyCode::Space;
        int Frames = 1;
        // Filled when the action starts.
        int Done = 0;
        Vector2 Start{0.0f};
    };

    ScriptedInputSource& Queue(Action action);

    std::deque<Action> _actions;
    Vector2 _fingerPositions[Input::MaxTouches]{};
};

}  // namespace Engine
