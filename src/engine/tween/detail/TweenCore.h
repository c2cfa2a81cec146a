#pragma once
// The state machine shared by every tween and sequence. A root tween is owned
// by the TweenManager and advanced by delta; a tween nested in a sequence is
// owned by it and moved to positions on the sequence's timeline. Handles see
// it through weak pointers only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace Engine::Detail {

class TweenCore {
public:
    explicit TweenCore(float duration, Ease ease = Ease::OutQuad) : _duration(duration), _ease(ease) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings; change them before the tween plays or joins a sequence.
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds > 0.0f ? seconds : 0.0f; }
    int Loops() const { return _loops; }
    void SetLoops(int loops, LoopType type);
    void SetEase(Ease ease) { _ease = ease; }
    bool Unscaled() const { return _unscaled; }
    void SetUnscaled(bool unscaled) { _unscaled = unscaled; }
    void SetOnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }
    void SetOnUpdate(std::function<void()> callback) { _onUpdate = std::move(callback); }
    // Ties the tween to its owner: once the owner is destroyed the tween is
    // killed before it touches anything.
    void SetOwner(const Object& owner) { _owner = owner.Token(); }

    // Delay plus every loop; infinity when looping for ever.
    double Span() const;
    // Seconds since the tween was first advanced, delay included.
    double Position() const { return _position; }
    bool Started() const { return _started; }
    bool Finished() const { return _finished; }

    TweenCore* Parent() const { return _parent; }
    void SetParent(TweenCore* parent) { _parent = parent; }
    // Killed, completed, or nested in a sequence that ended.
    bool IsEnded() const { return _killed || _completed || (_parent != nullptr && _parent->IsEnded()); }

    // Root tweens: moves the tween on by `delta` seconds of its clock.
    void Advance(double delta);
    // Jumps to the end and fires the completion callbacks of this tween and
    // everything nested in it (not a sequence's own callbacks). A tween that
    // loops for ever is only killed.
    void Complete();
    // Leaves every value where it is and fires nothing.
    void Kill() { _killed = true; }

    // Moves to `position` seconds (delay included, clamped to the span).
    // `playing` is false while completing: loops are not replayed and a
    // sequence's own callbacks stay silent.
    void GoTo(double position, bool playing);
    // Back to the start of the first loop, restoring the start values if they
    // were read; the start values are kept for the next round.
    virtual void Rewind();

    // A root tween that is still running, with the settings a tween is made
    // with (no delay, one loop, OutQuad, game time, no callbacks), owned by
    // `owner`: one that Replay may turn into a fresh one.
    bool IsPlainRunningTweenOf(const Object& owner) const {
        return !IsEnded() && _parent == nullptr && _delay == 0.0f && _loops == 1 && _ease == Ease::OutQuad &&
               !_unscaled && !_onComplete && !_onUpdate && _owner == owner.Token();
    }

protected:
    // Reads the start values; called once, when the tween starts playing.
    virtual void Begin() {}
    // Sets the values for eased progress `eased` (0 start, 1 end) of a loop.
    virtual void Apply(float eased, bool playing) = 0;
    // Called when a restarting loop begins again during play.
    virtual void OnLoopRestart() {}
    virtual bool CanYoyo() const { return true; }

    void SetDuration(float seconds) { _duration = seconds; }
    // As if just made with `duration`: not started, so it reads its start
    // values at its next advance.
    void Replay(float duration) {
        _duration = duration;
        _started = false;
        ResetPosition();
    }
    // Rewind's bookkeeping, for overrides that restore values themselves.
    void ResetPosition();
    // False (and the tween killed) once the owner was destroyed.
    bool OwnerAlive();

private:
    void ApplyLoop(float progress, int64_t loop, bool playing);
    void Finish();

    float _duration;
    float _delay = 0.0f;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease;
    bool _unscaled = false;
    bool _started = false;
    bool _finished = false;
    bool _killed = false;
    bool _completed = false;
    int64_t _loop = 0;
    double _position = 0.0;
    TweenCore* _parent = nullptr;
    // Empty only for a tween nested in a sequence with no owner of its own.
    std::shared_ptr<const LifeToken> _owner;
    std::function<void()> _onComplete;
    std::function<void()> _onUpdate;
};

}  // namespace Engine::Detail
