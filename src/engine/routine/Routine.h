#pragma once
// Routines: functions that run over several frames, written as C++20
// coroutines. A routine is started on a component, runs at once up to its
// first wait, and is resumed by the RoutineRunner each frame when its wait is
// over. It stops for good when its component is disabled, deactivated or
// destroyed. Waits: co_await NextFrame(); co_await Seconds(t) (game time);
// co_await RealSeconds(t); co_await Until(predicate).
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/PoolAllocator.h"

namespace Engine {

class Time;

struct NextFrame {};
struct Seconds {
    float Value;
};
struct RealSeconds {
    float Value;
};
struct Until {
    std::function<bool()> Condition;
};

class Routine {
public:
    enum class WaitKind { None, Frame, GameTime, RealTime, Condition };

    struct promise_type {
        WaitKind Wait = WaitKind::None;
        // The clock of the runner that resumes the routine; set before each resume.
        const Time* Clock = nullptr;
        double WakeTime = 0.0;
        long long WaitFrame = 0;
        std::function<bool()> Condition;
        std::exception_ptr Error;

        // Frames come from a pool: idle animations restart their routines
        // in the middle of play.
        static void* operator new(std::size_t size) { return Detail::SizedPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            Detail::SizedPool::Free(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Seconds wait);
        std::suspend_always await_transform(RealSeconds wait);
        std::suspend_always await_transform(Until wait);
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Destroy() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    Handle _handle;
};

}  // namespace Engine
