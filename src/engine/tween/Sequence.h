#pragma once
// Sequence: a handle to a timeline of tweens and callbacks, itself a tween
// (loops, delay, callbacks, kill and complete). Build it before it plays:
//   Tweens::Sequence(owner).Append(a).Join(b).AppendInterval(0.5f).AppendCallback(f);
// An added tween leaves the TweenManager and plays on the sequence's clock;
// configure it before adding it, and never make it loop for ever. A tween
// reads its start values when the sequence reaches it.
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace Engine {

namespace Detail {
class SequenceCore;
}

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<Detail::SequenceCore>& core);

    // At the current end.
    Sequence Append(const Tween& tween) const;
    // At the start of the tween placed last.
    Sequence Join(const Tween& tween) const;
    // At `time` seconds; the end moves out if the tween finishes later.
    Sequence Insert(float time, const Tween& tween) const;
    // Moves the end `seconds` further out.
    Sequence AppendInterval(float seconds) const;
    // Callbacks fire once per round when play passes their time; completing
    // the sequence skips those not yet reached.
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float time, std::function<void()> callback) const;

private:
    // Applies `change` to the sequence if it still exists; returns this handle.
    template <class Change>
    Sequence Build(Change change) const;
    // As Build, also handing over the core of `tween` if that still exists.
    template <class Change>
    Sequence Add(const Tween& tween, Change change) const;
};

}  // namespace Engine
