/*
 * Turns a stream of input events into state that holds for one frame. BeginFrame ages what the
 * previous frame left, then ApplyEvent routes each event to the button tables or the finger
 * handlers. Listed touches fill the first _touchCount entries of _touches, and moves and lifts
 * find theirs through FindActive, which passes over lifted ones. A lift is therefore only marked
 * on its entry, and a later BeginFrame removes it.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace Engine {

// Only a real change of Held raises a flag. A press and release within one frame leave Held false
// with both Down and Up set, so neither is lost.
template <std::size_t N>
void Input::Buttons<N>::Set(std::size_t index, bool pressed) {
    if (index >= N || Held[index] == pressed) {
        return;  // key repeat, or a release we never saw pressed
    }
    Held[index] = pressed;
    (pressed ? Down : Up)[index] = true;
}

template <std::size_t N>
void Input::Buttons<N>::ClearFrame() {
    Down.fill(false);
    Up.fill(false);
}

template <std::size_t N>
bool Input::Buttons<N>::AnyHeld() const {
    return std::find(Held.begin(), Held.end(), true) != Held.end();
}

template <std::size_t N>
bool Input::Buttons<N>::AnyDown() const {
    return std::find(Down.begin(), Down.end(), true) != Down.end();
}

// Compacts the list in place: kept never runs ahead of i, so no unread entry is overwritten and
// the order holds. With an Ended touch in entry 0 and a Moved one in entry 1, the second moves to
// entry 0 as Stationary and the count becomes 1.
void Input::BeginFrame() {
    int kept = 0;
    for (int i = 0; i < _touchCount; ++i) {
        TouchState state = _touches[i];
        Touch& touch = state.Value;
        if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
            continue;
        }
        if (state.EndPending) {
            // Lifted during the frame it began: report the lift now.
            state.EndPending = false;
            touch.Phase = state.PendingPhase;
        } else {
            touch.Phase = TouchPhase::Stationary;
        }
        touch.DeltaPosition = Vector2{0.0f};
        // The new baseline: every move in the coming frame measures its delta from here.
        state.FramePosition = touch.Position;
        _touches[kept++] = state;
    }
    _touchCount = kept;
    _mouse.ClearFrame();
    _keys.ClearFrame();
    _scroll = Vector2{0.0f};
}

void Input::ApplyEvent(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.Type) {
        case Kind::FingerDown:
            FingerDown(event.FingerId, event.Position);
            break;
        case Kind::FingerMove:
            FingerMove(event.FingerId, event.Position);
            break;
        case Kind::FingerUp:
            FingerLift(event.FingerId, event.Position, TouchPhase::Ended);
            break;
        case Kind::FingerCancel:
            FingerLift(event.FingerId, event.Position, TouchPhase::Canceled);
            break;
        case Kind::MouseDown:
        case Kind::MouseUp:
            // Button events carry a position too, so a click is placed correctly even when no move
            // came before it.
            _mousePosition = event.Position;
            _mouse.Set(static_cast<std::size_t>(event.Button), event.Type == Kind::MouseDown);
            break;
        case Kind::MouseMove:
            _mousePosition = event.Position;
            break;
        case Kind::MouseScroll:
            // Added up, because several wheel events can arrive in one frame.
            _scroll += event.Scroll;
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            _keys.Set(static_cast<std::size_t>(event.Key), event.Type == Kind::KeyDown);
            break;
    }
}

const Touch& Input::GetTouch(int index) const {
    VOLLEY_ASSERT(index >= 0 && index < _touchCount,
                  "no such touch: the index runs from 0 to TouchCount() - 1");
    return _touches[index].Value;
}

bool Input::AnyKey() const {
    return _keys.AnyHeld() || _mouse.AnyHeld() || _touchCount > 0;
}

bool Input::AnyKeyDown() const {
    if (_keys.AnyDown() || _mouse.AnyDown()) {
        return true;
    }
    for (int i = 0; i < _touchCount; ++i) {
        if (_touches[i].Value.Phase == TouchPhase::Began) {
            return true;
        }
    }
    return false;
}

// One finger id can be listed twice in a frame: a touch that has lifted and a new one that reused
// the id. Skipping the lifted entry keeps its final state intact.
Input::TouchState* Input::FindActive(int fingerId) {
    for (int i = 0; i < _touchCount; ++i) {
        TouchState& state = _touches[i];
        TouchPhase phase = state.Value.Phase;
        if (state.Value.FingerId == fingerId && !state.EndPending && phase != TouchPhase::Ended &&
            phase != TouchPhase::Canceled) {
            return &state;
        }
    }
    return nullptr;
}

void Input::FingerDown(int fingerId, Vector2 position) {
    if (FindActive(fingerId) != nullptr) {
        FingerMove(fingerId, position);  // a down we already know: treat as movement
        return;
    }
    // Touches lifted this frame still count here until BeginFrame drops them. Later moves and
    // lifts of a refused finger find no entry and do nothing.
    if (_touchCount == MaxTouches) {
        return;
    }
    TouchState& state = _touches[_touchCount++];
    // The entry may hold an older touch's data, and a leftover EndPending would hide the new touch
    // from FindActive.
    state = TouchState{};
    state.Value.FingerId = fingerId;
    state.Value.Position = position;
    state.Value.Phase = TouchPhase::Began;
    state.FramePosition = position;
}

void Input::FingerMove(int fingerId, Vector2 position) {
    TouchState* state = FindActive(fingerId);
    if (state == nullptr) {
        return;
    }
    Touch& touch = state->Value;
    touch.Position = position;
    if (touch.Phase == TouchPhase::Began) {
        // The Began frame keeps a zero delta; the next frame measures from here.
        state->FramePosition = position;
        return;
    }
    // Measured from the frame's start, not from the last event: moves from x 100 to 110 and then
    // 130 give a delta of 30. A finger that returns to its start within the frame counts as
    // Stationary again.
    touch.DeltaPosition = position - state->FramePosition;
    touch.Phase = touch.DeltaPosition == Vector2{0.0f} ? TouchPhase::Stationary : TouchPhase::Moved;
}

void Input::FingerLift(int fingerId, Vector2 position, TouchPhase phase) {
    TouchState* state = FindActive(fingerId);
    if (state == nullptr) {
        return;
    }
    Touch& touch = state->Value;
    if (touch.Phase == TouchPhase::Began) {
        touch.Position = position;
        state->FramePosition = position;
        // Phase stays Began for this frame; BeginFrame turns it into PendingPhase, and the
        // BeginFrame after that removes the touch.
        state->EndPending = true;
        state->PendingPhase = phase;
        return;
    }
    touch.Position = position;
    touch.DeltaPosition = position - state->FramePosition;
    touch.Phase = phase;
}

}  // namespace Engine
