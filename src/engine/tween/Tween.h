#pragma once
// Tween: a copyable handle to a running tween or sequence. It never owns the
// tween (the TweenManager does, or the sequence it was added to) and stays
// safe after the tween ended, or after the owner it was created with died: queries then answer false or 0 and
// everything else does nothing. Setters return the handle so they can be chained:
//   Tweens::Move(t, end, 0.5f).SetEase(Ease::InOutCubic).SetDelay(0.2f).OnComplete(f);
// Configure a tween before it plays or is added to a sequence.
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace Engine {

class Sequence;
class Tween;

namespace Detail {
class TweenCore;
// The tween a handle names, or null once it is gone: for the tween module's own code.
std::shared_ptr<TweenCore> CoreOf(const Tween& tween);
}  // namespace Detail

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<Detail::TweenCore> core) : _core(std::move(core)) {}

    // Not yet ended: neither completed nor killed (a tween nested in a
    // sequence stays active while its sequence is, as it may play again).
    bool IsActive() const;
    // Active and between the end of its delay and its end.
    bool IsPlaying() const;
    // Seconds of every loop, without the delay; infinity when looping for
    // ever; 0 once ended.
    float Duration() const;
    // Seconds played, without the delay; 0 once ended.
    float Elapsed() const;

    // Without `complete`, values stay where they are and nothing fires.
    void Kill(bool complete = false) const;
    // Jumps to the end, firing the completion callbacks of this tween and
    // its nested tweens (a sequence's own callbacks stay silent). A tween
    // that loops for ever is only killed.
    void Complete() const;

    // Default OutQuad for tweens, Linear for sequences.
    Tween SetEase(Ease ease) const;
    // Seconds before the tween starts and reads its start values.
    Tween SetDelay(float seconds) const;
    // `loops` rounds in all, -1 for ever. Yoyo is for tweens; a sequence
    // restarts. A frame longer than a whole round skips the rounds between.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // True: advances on unscaled (real) time, unaffected by the time scale.
    Tween SetUpdate(bool unscaled) const;
    // Fires once when the tween reaches its end or is completed.
    Tween OnComplete(std::function<void()> callback) const;
    // Fires after every change of the values.
    Tween OnUpdate(std::function<void()> callback) const;

private:
    friend class Sequence;
    friend std::shared_ptr<Detail::TweenCore> Detail::CoreOf(const Tween& tween);

    std::shared_ptr<Detail::TweenCore> Lock() const { return _core.lock(); }
    // Applies `change` to the tween if it still exists; returns this handle.
    template <class Change>
    Tween Configure(Change change) const;

    std::weak_ptr<Detail::TweenCore> _core;
};

}  // namespace Engine
