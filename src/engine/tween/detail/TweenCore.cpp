/*
 * Turns a position in seconds into a loop number and an eased progress, and hands the result to
 * the subclass's Apply. Advance and Complete both go through GoTo, which stops at an ended tween
 * or a destroyed owner before touching any value. Callbacks may end the tween midway, so GoTo
 * tests IsEnded again between its steps.
 */
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <limits>

#include "engine/core/Assert.h"

namespace Engine::Detail {

void TweenCore::SetLoops(int loops, LoopType type) {
    VOLLEY_ASSERT(type == LoopType::Restart || CanYoyo(),
                  "a sequence can only restart its loops: use LoopType::Restart");
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
}

double TweenCore::Span() const {
    if (_loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(_delay) + static_cast<double>(_duration) * _loops;
}

bool TweenCore::OwnerAlive() {
    if (_owner && !_owner->Alive) {
        _killed = true;
    }
    return !_killed;
}

void TweenCore::Advance(double delta) {
    GoTo(_position + delta, true);
}

void TweenCore::Complete() {
    if (IsEnded()) {
        return;
    }
    if (_loops < 0) {
        _killed = true;
        return;
    }
    GoTo(Span(), false);
}

void TweenCore::GoTo(double position, bool playing) {
    if (IsEnded() || !OwnerAlive()) {
        return;
    }
    double span = Span();
    _position = std::clamp(position, 0.0, span);
    // Begin waits until the delay has passed, so the start values are those that hold then, not
    // those at creation.
    if (_position < _delay) {
        return;
    }
    if (!_started) {
        _started = true;
        Begin();
    }
    double time = _position - _delay;
    int64_t loop = 0;
    float progress = 1.0f;
    if (_duration > 0.0f) {
        // Time is never negative here, so truncating is the floor.
        double rounds = time / _duration;
        loop = static_cast<int64_t>(rounds);
        // The end of the span belongs to the last loop: duration 2 with 3 loops at time 6 gives 3
        // rounds, held to loop 2 with progress left at 1. Time 4 gives loop 2 at progress 0.
        if (_loops >= 0 && loop >= _loops) {
            loop = _loops - 1;
        } else {
            progress = static_cast<float>(rounds - static_cast<double>(loop));
        }
    } else if (_loops > 0) {
        loop = _loops - 1;
    }
    if (loop != _loop) {
        // Completing skips the rounds in between: it only lands on the end.
        if (playing && loop > _loop && _loopType == LoopType::Restart) {
            OnLoopRestart();
        }
        _loop = loop;
        if (IsEnded()) {
            return;
        }
    }
    ApplyLoop(progress, loop, playing);
    if (!IsEnded() && _onUpdate) {
        _onUpdate();
    }
    if (!IsEnded() && !_finished && _position >= span) {
        Finish();
    }
}

void TweenCore::Rewind() {
    ResetPosition();
    if (_started && OwnerAlive()) {
        ApplyLoop(0.0f, 0, false);
    }
}

void TweenCore::ResetPosition() {
    _position = 0.0;
    _loop = 0;
    _finished = false;
}

void TweenCore::ApplyLoop(float progress, int64_t loop, bool playing) {
    // Odd loops run mirrored: a quarter of the way into loop 1, the ease is evaluated at 0.75.
    bool backwards = _loopType == LoopType::Yoyo && loop % 2 == 1;
    Apply(EaseValue(_ease, backwards ? 1.0f - progress : progress), playing);
}

void TweenCore::Finish() {
    // The flags are set before the callback runs, so a root tween's callback that calls Complete
    // on it returns at once.
    _finished = true;
    // A root tween ends here; a nested one may play again when its sequence loops.
    if (_parent == nullptr) {
        _completed = true;
    }
    if (_onComplete) {
        _onComplete();
    }
}

}  // namespace Engine::Detail
