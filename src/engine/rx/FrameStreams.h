#pragma once
// Frame streams: every-update, every-late-update, timers on game or real time,
// application pause and focus, and the end-of-frame batching of BatchFrame.
// The application publishes them in its frame order; tests can drive them by
// hand. Every-frame streams and timers first fire on the frame after the
// subscription; a timer of 0 s fires on the next frame.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Current.h"
#include "engine/core/Time.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/detail/ObserverList.h"

namespace Engine {

enum class TimerClock { Game, Real };

class FrameStreams : public ScopedCurrent<FrameStreams> {
public:
    explicit FrameStreams(const Time& time)
        : _time(time),
          _update(std::make_shared<FrameTicks>(time)),
          _timers(std::make_shared<FrameTicks>(time)),
          _lateUpdate(std::make_shared<FrameTicks>(time)) {}

    // Called by the frame loop, in frame order.
    void PublishUpdate() const { _update->Publish(); }
    void PublishTimers() const { _timers->Publish(); }
    void PublishLateUpdate() const { _lateUpdate->Publish(); }
    void PublishEndOfFrame() const { _endOfFrame.OnNext(_time.FrameCount()); }

    // Platform events; only changes are published.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool IsPaused() const { return _paused; }
    bool IsFocused() const { return _focused; }

    Observable<int64_t> EveryUpdate() const { return Observable<int64_t>(_update); }
    Observable<int64_t> EveryLateUpdate() const { return Observable<int64_t>(_lateUpdate); }
    Observable<int64_t> EndOfFrame() const { return _endOfFrame.AsObservable(); }
    // Fires once, `seconds` after the subscription, then completes.
    Observable<Unit> Timer(float seconds, TimerClock clock = TimerClock::Game) const;
    // Room for `count` more timers running at once, made now (at set-up)
    // rather than in the frame that first needs it.
    void ReserveTimers(std::size_t count) const;
    Observable<bool> ApplicationPause() const { return _pause.AsObservable(); }
    Observable<bool> ApplicationFocus() const { return _focus.AsObservable(); }

    const Time& GetTime() const { return _time; }

private:
    // A per-frame stream whose subscribers first hear of the frame after the
    // one they subscribed on. Subscribing costs no heap once the observer
    // pool is warm: the gate sits in the subscriber's node, not in a wrapper.
    class FrameTicks final : public Detail::StreamSource<int64_t> {
    public:
        explicit FrameTicks(const Time& time) : _time(time) {}
        void Publish() const { _observers.Emit(_time.FrameCount()); }
        Subscription Subscribe(Observer<int64_t> observer) const override {
            auto node = _observers.Add(std::move(observer.OnNext), std::move(observer.OnCompleted));
            node->SkipThrough(_time.FrameCount());
            return Subscription(std::move(node));
        }

    private:
        const Time& _time;
        mutable Detail::ObserverList<int64_t> _observers;
    };

    const Time& _time;
    std::shared_ptr<FrameTicks> _update;
    std::shared_ptr<FrameTicks> _timers;
    std::shared_ptr<FrameTicks> _lateUpdate;
    Subject<int64_t> _endOfFrame;
    Subject<bool> _pause;
    Subject<bool> _focus;
    bool _paused = false;
    bool _focused = true;
};

// Shorthands over the current frame streams.
inline Observable<int64_t> EveryUpdate() {
    return FrameStreams::Current().EveryUpdate();
}
inline Observable<int64_t> EveryLateUpdate() {
    return FrameStreams::Current().EveryLateUpdate();
}
inline Observable<Unit> Timer(float seconds, TimerClock clock = TimerClock::Game) {
    return FrameStreams::Current().Timer(seconds, clock);
}
inline Observable<bool> OnApplicationPause() {
    return FrameStreams::Current().ApplicationPause();
}
inline Observable<bool> OnApplicationFocus() {
    return FrameStreams::Current().ApplicationFocus();
}

template <class T>
Observable<std::vector<T>> IObservable<T>::BatchFrame() const {
    Observable<T> source = AsObservable();
    Observable<int64_t> endOfFrame = FrameStreams::Current().EndOfFrame();
    return Observable<std::vector<T>>([source, endOfFrame](Observer<std::vector<T>> observer) {
        struct Batch {
            std::vector<T> Items;
            std::vector<T> Delivering;
        };
        auto batch = std::make_shared<Batch>();
        auto composite = std::make_shared<CompositeDisposable>();
        source.Subscribe([batch](const T& value) { batch->Items.push_back(value); }).AddTo(*composite);
        endOfFrame
            .Subscribe([batch, next = std::move(observer.OnNext)](const int64_t&) {
                if (batch->Items.empty()) {
                    return;
                }
                // Values arriving during delivery go to the next frame's batch.
                batch->Delivering.swap(batch->Items);
                next(batch->Delivering);
                batch->Delivering.clear();
                // Collect into the larger of the two buffers: the swap hands the
                // collecting side the other one's room, and a frame with more
                // values than that would grow it although the biggest frame so
                // far already made room for them.
                if (batch->Delivering.capacity() > batch->Items.capacity()) {
                    batch->Delivering.insert(batch->Delivering.end(), batch->Items.begin(),
                                             batch->Items.end());
                    batch->Items.clear();
                    batch->Delivering.swap(batch->Items);
                }
            })
            .AddTo(*composite);
        return Subscription(composite);
    });
}

}  // namespace Engine
