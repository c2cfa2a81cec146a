#pragma once
// Frame streams: every-update, every-late-update, timers on game or real time,
// application pause and focus, and the end-of-frame batching of BatchFrame.
// The application publishes them in its frame order; tests can drive them by
// hand. Every-frame streams and timers first fire on the frame after the
// subscription; a timer of 0 s fires on the next frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Current.h"
#include "engine/core/Time.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace Engine {

enum class TimerClock { Game, Real };

class FrameStreams : public ScopedCurrent<FrameStreams> {
public:
    explicit FrameStreams(const Time& time) : _time(time) {}

    // Called by the frame loop, in frame order.
    void PublishUpdate() const { _update.OnNext(_time.FrameCount()); }
    void PublishTimers() const { _timers.OnNext(_time.FrameCount()); }
    void PublishLateUpdate() const { _lateUpdate.OnNext(_time.FrameCount()); }
    void PublishEndOfFrame() const { _endOfFrame.OnNext(_time.FrameCount()); }

    // Platform events; only changes are published.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool IsPaused() const { return _paused; }
    bool IsFocused() const { return _focused; }

    Observable<int64_t> EveryUpdate() const { return AfterThisFrame(_update); }
    Observable<int64_t> EveryLateUpdate() const { return AfterThisFrame(_lateUpdate); }
    Observable<int64_t> EndOfFrame() const { return _endOfFrame.AsObservable(); }
    // Fires once, `seconds` after the subscription, then completes.
    Observable<Unit> Timer(float seconds, TimerClock clock = TimerClock::Game) const;
    Observable<bool> ApplicationPause() const { return _pause.AsObservable(); }
    Observable<bool> ApplicationFocus() const { return _focus.AsObservable(); }

    const Time& GetTime() const { return _time; }

private:
    Observable<int64_t> AfterThisFrame(const Subject<int64_t>& subject) const;

    const Time& _time;
    Subject<int64_t> _update;
    Subject<int64_t> _timers;
    Subject<int64_t> _lateUpdate;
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
            })
            .AddTo(*composite);
        return Subscription(composite);
    });
}

}  // namespace Engine
