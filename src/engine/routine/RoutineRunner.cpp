/*
 * Resumes suspended coroutines from Update and decides when each one is due or must end. Start
 * runs a routine to its first wait through Step; await_transform records in the promise what the
 * routine waits for, and Update compares that record with the clock. An Entry holds the coroutine
 * frame as a raw handle, so the frame is freed only by an explicit Finish. Step has to set the
 * promise's Clock before it resumes, because the waits read it.
 */
#include "engine/routine/RoutineRunner.h"

#include <utility>

#include "engine/core/EngineContext.h"
#include "engine/core/PoolAllocator.h"

namespace Engine {

// Due once FrameCount exceeds the stored number: a wait begun in frame 10 ends in frame 11 at the
// earliest.
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    Wait = WaitKind::Frame;
    WaitFrame = Clock->FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds wait) {
    Wait = WaitKind::GameTime;
    WakeTime = Clock->GameTime() + wait.Value;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds wait) {
    Wait = WaitKind::RealTime;
    WakeTime = Clock->UnscaledTime() + wait.Value;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Until wait) {
    Wait = WaitKind::Condition;
    WaitFrame = Clock->FrameCount();
    Condition = std::move(wait.Condition);
    return {};
}

namespace {

// Stops a routine from outside (its handle).
class RoutineStop final : public IDisposable {
public:
    explicit RoutineStop(std::shared_ptr<bool> stopped) : _stopped(std::move(stopped)) {}
    // Only raises the flag, so a routine can stop itself while it runs; its frame is destroyed
    // when the runner next checks the entry.
    void Dispose() override {
        if (_stopped) {
            *_stopped = true;
        }
    }

private:
    std::shared_ptr<bool> _stopped;
};

}  // namespace

RoutineRunner::~RoutineRunner() {
    for (auto& entry : _entries) {
        Finish(entry);
    }
    for (auto& entry : _started) {
        Finish(entry);
    }
}

void RoutineRunner::Finish(Entry& entry) {
    if (entry.Handle) {
        entry.Handle.destroy();
        entry.Handle = {};
    }
}

Subscription RoutineHandle::ToSubscription() const {
    return Subscription(MakePooled<RoutineStop>(_stopped));
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    // Release empties the Routine, so its destructor leaves the frame alone. The count is read
    // before the first step, so a deactivation during that step is noticed later.
    Entry entry{routine.Release(), Ref<Component>(owner), owner.DeactivationCount(), MakePooled<bool>(false)};
    RoutineHandle handle(entry.Stopped);
    if (!owner.IsActiveAndEnabled() || !Step(entry)) {
        Finish(entry);
        return handle;
    }
    (_updating ? _started : _entries).push_back(std::move(entry));
    return handle;
}

bool RoutineRunner::Step(Entry& entry) {
    // Comparing counts also ends a routine whose owner went off and on again between resumes:
    // saved 3, now 4.
    if (*entry.Stopped || !entry.Owner || entry.Owner->DeactivationCount() != entry.Deactivations ||
        !entry.Owner->IsActiveAndEnabled()) {
        return false;
    }
    auto& promise = entry.Handle.promise();
    promise.Wait = Routine::WaitKind::None;
    promise.Clock = &_time;
    entry.Handle.resume();
    if (promise.Error) {
        std::rethrow_exception(std::exchange(promise.Error, nullptr));
    }
    return !entry.Handle.done();
}

void RoutineRunner::Update() {
    // While this is set, Start appends to _started, since growing _entries could invalidate the
    // entry reference used in the loop.
    _updating = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = _entries[i];
        auto& promise = entry.Handle.promise();
        bool stop = *entry.Stopped || !entry.Owner || entry.Owner->DeactivationCount() != entry.Deactivations;
        bool due = false;
        if (!stop) {
            switch (promise.Wait) {
                case Routine::WaitKind::Frame:
                    due = _time.FrameCount() > promise.WaitFrame;
                    break;
                case Routine::WaitKind::GameTime:
                    // The margin absorbs rounding that leaves the clock a hair short of WakeTime.
                    due = _time.GameTime() + 1e-9 >= promise.WakeTime;
                    break;
                case Routine::WaitKind::RealTime:
                    due = _time.UnscaledTime() + 1e-9 >= promise.WakeTime;
                    break;
                case Routine::WaitKind::Condition:
                    due = _time.FrameCount() > promise.WaitFrame && promise.Condition();
                    break;
                case Routine::WaitKind::None:
                    due = true;
                    break;
            }
        }
        bool alive = !stop;
        if (alive && due) {
            try {
                alive = Step(entry);
            } catch (...) {
                Finish(entry);
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                _updating = false;
                throw;
            }
        }
        if (alive) {
            // Survivors slide down in order: if B of A, B, C has finished, C moves from 2 to 1 and
            // the size becomes 2.
            if (kept != i) {
                _entries[kept] = std::move(entry);
            }
            ++kept;
        } else {
            Finish(entry);
        }
    }
    _entries.resize(kept);
    _updating = false;
    for (auto& entry : _started) {
        _entries.push_back(std::move(entry));
    }
    _started.clear();
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    return owner.GetContext().Get<RoutineRunner>().Start(owner, std::move(routine));
}

}  // namespace Engine
