#include "engine/rx/FrameStreams.h"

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

Observable<int64_t> FrameStreams::AfterThisFrame(const Subject<int64_t>& subject) const {
    Observable<int64_t> source = subject.AsObservable();
    const Time* time = &_time;
    return Observable<int64_t>([source, time](Observer<int64_t> observer) {
        int64_t subscribedOn = time->FrameCount();
        auto onNext = [subscribedOn, next = std::move(observer.OnNext)](const int64_t& frame) {
            if (frame > subscribedOn) {
                next(frame);
            }
        };
        return source.Subscribe(Observer<int64_t>{std::move(onNext), std::move(observer.OnCompleted)});
    });
}

Observable<Unit> FrameStreams::Timer(float seconds, TimerClock clock) const {
    Observable<int64_t> ticks = AfterThisFrame(_timers);
    const Time* time = &_time;
    return Observable<Unit>([ticks, time, seconds, clock](Observer<Unit> observer) {
        auto now = [time, clock] {
            return clock == TimerClock::Real ? time->UnscaledTime() : time->GameTime();
        };
        double due = now() + seconds;
        auto state = std::make_shared<Detail::OperatorState>();
        std::weak_ptr<Detail::OperatorState> weak = state;
        auto shared = std::make_shared<Observer<Unit>>(std::move(observer));
        state->Upstream = ticks.Subscribe([weak, shared, now, due](const int64_t&) {
            auto self = weak.lock();
            if (!self || self->Done || now() + 1e-9 < due) {
                return;
            }
            self->Done = true;
            self->Upstream.Dispose();
            if (shared->OnNext) {
                shared->OnNext(Unit{});
            }
            if (shared->OnCompleted) {
                shared->OnCompleted();
            }
        });
        return Subscription(state);
    });
}

}  // namespace Engine
