/*
 * Forwards timeline-building calls from a handle to the core it names. Each public method wraps
 * its core call in a lambda; Build locks the handle and runs it, while Add locks the tween to be
 * added first. If either is gone nothing is placed, and the handle still comes back for chaining.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/detail/SequenceCore.h"

namespace Engine {

Sequence::Sequence(const std::shared_ptr<Detail::SequenceCore>& core)
    : Tween(std::weak_ptr<Detail::TweenCore>(core)) {}

template <class Change>
Sequence Sequence::Build(Change change) const {
    if (auto core = Lock()) {
        // The cast is unchecked: it relies on the constructor accepting only a SequenceCore.
        change(static_cast<Detail::SequenceCore&>(*core));
    }
    return *this;
}

template <class Change>
Sequence Sequence::Add(const Tween& tween, Change change) const {
    if (auto added = tween.Lock()) {
        // Build runs the lambda at most once, before returning, so `added` can be captured by
        // reference and moved out.
        Build([&](Detail::SequenceCore& sequence) { change(sequence, std::move(added)); });
    }
    return *this;
}

Sequence Sequence::Append(const Tween& tween) const {
    return Add(tween, [](Detail::SequenceCore& sequence, auto added) { sequence.Append(std::move(added)); });
}

Sequence Sequence::Join(const Tween& tween) const {
    return Add(tween, [](Detail::SequenceCore& sequence, auto added) { sequence.Join(std::move(added)); });
}

Sequence Sequence::Insert(float time, const Tween& tween) const {
    return Add(tween, [time](Detail::SequenceCore& sequence, auto added) {
        sequence.Insert(time, std::move(added));
    });
}

Sequence Sequence::AppendInterval(float seconds) const {
    return Build([seconds](Detail::SequenceCore& sequence) { sequence.AppendInterval(seconds); });
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    return Build(
        [&callback](Detail::SequenceCore& sequence) { sequence.AppendCallback(std::move(callback)); });
}

Sequence Sequence::InsertCallback(float time, std::function<void()> callback) const {
    return Build([time, &callback](Detail::SequenceCore& sequence) {
        sequence.InsertCallback(time, std::move(callback));
    });
}

}  // namespace Engine
