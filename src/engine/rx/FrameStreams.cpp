#include "engine/rx/FrameStreams.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/PoolAllocator.h"

namespace Engine {

void FrameStreams::SetPaused(bool paused) {
    if (_paused != paused) {
        _paused = paused;
        _pause.OnNext(paused);
    }
}

void FrameStreams::SetFocused(bool focused) {
    if (_focused != focused) {
        _focused = focused;
        _focus.OnNext(focused);
    }
}

namespace {

// One timer subscription: waits on the timer ticks for its due time, then
// delivers once and completes. Pooled, and its tick callback holds only a
// pointer, so a state that starts a timer every few seconds touches no heap.
class TimerState final : public Detail::OperatorState, public std::enable_shared_from_this<TimerState> {
public:
    TimerState(Observer<Unit> observer, const Time& time, TimerClock clock, float seconds)
        : _observer(std::move(observer)), _time(time), _clock(clock), _due(Now() + seconds) {}

    void Tick() {
        // The observer may end this subscription, and with it this state.
        auto self = weak_from_this().lock();
        if (!self || Done || Now() + 1e-9 < _due) {
            return;
        }
        Done = true;
        Upstream.Dispose();
        if (_observer.OnNext) {
            _observer.OnNext(Unit{});
        }
        if (_observer.OnCompleted) {
            _observer.OnCompleted();
        }
    }

private:
    double Now() const { return _clock == TimerClock::Real ? _time.UnscaledTime() : _time.GameTime(); }

    Observer<Unit> _observer;
    const Time& _time;
    TimerClock _clock;
    double _due;
};

class TimerSource final : public Detail::StreamSource<Unit> {
public:
    TimerSource(std::shared_ptr<const Detail::StreamSource<int64_t>> ticks, const Time& time, float seconds,
                TimerClock clock)
        : _ticks(std::move(ticks)), _time(time), _seconds(seconds), _clock(clock) {}

    Subscription Subscribe(Observer<Unit> observer) const override {
        auto state = MakePooled<TimerState>(std::move(observer), _time, _clock, _seconds);
        TimerState* timer = state.get();
        // The state owns the tick subscription, so the callback never outlives it.
        state->Upstream =
            _ticks->Subscribe(Observer<int64_t>{[timer](const int64_t&) { timer->Tick(); }, {}});
        return Subscription(std::move(state));
    }

private:
    std::shared_ptr<const Detail::StreamSource<int64_t>> _ticks;
    const Time& _time;
    float _seconds;
    TimerClock _clock;
};

}  // namespace

Observable<Unit> FrameStreams::Timer(float seconds, TimerClock clock) const {
    return Observable<Unit>(MakePooled<TimerSource>(_timers, _time, seconds, clock));
}

void FrameStreams::ReserveTimers(std::size_t count) const {
    // Timers made and dropped at once: their pooled blocks and the room they
    // took in the timer list stay for the timers to come.
    std::vector<Observable<Unit>> timers;
    std::vector<Subscription> subscriptions;
    timers.reserve(count);
    subscriptions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        timers.push_back(Timer(0.0f));
        subscriptions.push_back(timers.back().Subscribe([](const Unit&) {}));
    }
}

}  // namespace Engine
