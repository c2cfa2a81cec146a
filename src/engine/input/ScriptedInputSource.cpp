/*
 * Plays queued actions into an Input as the same kind of events a device would give. The builder
 * methods append to _actions and return the source for chaining; Step works on the front action
 * once per call and pops it when its frames are used up. _fingerPositions carries each finger's
 * last position from one action to the next, so a move or a release needs no starting point.
 */
#include "engine/input/ScriptedInputSource.h"

#include "engine/core/Assert.h"

namespace Engine {

ScriptedInputSource& ScriptedInputSource::Queue(Action action) {
    // Step indexes _fingerPositions with this value for every kind of action; key and wait actions
    // pass with the default 0.
    VOLLEY_ASSERT(action.Finger >= 0 && action.Finger < Input::MaxTouches,
                  "a scripted finger runs from 0 to Input::MaxTouches - 1");
    _actions.push_back(action);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Press(Vector2 position, int finger) {
    return Queue({.Type = Kind::Press, .Target = position, .Finger = finger});
}

ScriptedInputSource& ScriptedInputSource::MoveTo(Vector2 position, int frames, int finger) {
    VOLLEY_ASSERT(frames >= 1, "a scripted movement takes at least one frame");
    return Queue({.Type = Kind::MoveTo, .Target = position, .Finger = finger, .Frames = frames});
}

ScriptedInputSource& ScriptedInputSource::Release(int finger) {
    return Queue({.Type = Kind::Release, .Finger = finger});
}

ScriptedInputSource& ScriptedInputSource::Cancel(int finger) {
    return Queue({.Type = Kind::Cancel, .Finger = finger});
}

ScriptedInputSource& ScriptedInputSource::KeyDown(KeyCode key) {
    return Queue({.Type = Kind::KeyDown, .Key = key});
}

ScriptedInputSource& ScriptedInputSource::KeyUp(KeyCode key) {
    return Queue({.Type = Kind::KeyUp, .Key = key});
}

ScriptedInputSource& ScriptedInputSource::Wait(int frames) {
    // Nothing may be queued here, since Step spends at least one frame on any action it finds.
    if (frames <= 0) {
        return *this;
    }
    return Queue({.Type = Kind::Wait, .Frames = frames});
}

void ScriptedInputSource::Step(Input& input) {
    if (_actions.empty()) {
        return;
    }
    Action& action = _actions.front();
    Vector2& finger = _fingerPositions[action.Finger];
    using Event = InputEvent::Kind;
    switch (action.Type) {
        case Kind::Press:
            finger = action.Target;
            input.ApplyEvent(InputEvent::Finger(Event::FingerDown, action.Finger, finger));
            break;
        case Kind::MoveTo: {
            // Taken on the first frame rather than when queued, because actions ahead in the queue
            // may still move the finger.
            if (action.Done == 0) {
                action.Start = finger;
            }
            // Done counts the frames already played, hence the + 1. Moving from 200 to 260 in 3
            // frames gives 220, 240 and then the target itself.
            float t = static_cast<float>(action.Done + 1) / static_cast<float>(action.Frames);
            // The last frame lands exactly on the target, free of rounding.
            finger = action.Done + 1 == action.Frames ? action.Target
                                                      : action.Start + (action.Target - action.Start) * t;
            input.ApplyEvent(InputEvent::Finger(Event::FingerMove, action.Finger, finger));
            break;
        }
        case Kind::Release:
        case Kind::Cancel:
            input.ApplyEvent(InputEvent::Finger(
                action.Type == Kind::Release ? Event::FingerUp : Event::FingerCancel, action.Finger, finger));
            break;
        case Kind::KeyDown:
            input.ApplyEvent(InputEvent::Keyboard(Event::KeyDown, action.Key));
            break;
        case Kind::KeyUp:
            input.ApplyEvent(InputEvent::Keyboard(Event::KeyUp, action.Key));
            break;
        case Kind::Wait:
            break;
    }
    // Frames defaults to 1, so a press, lift or key action leaves after a single Step. The action
    // reference is dead after the pop.
    if (++action.Done >= action.Frames) {
        _actions.pop_front();
    }
}

}  // namespace Engine
