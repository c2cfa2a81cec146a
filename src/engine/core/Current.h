#pragma once
// Engine-wide services (time, frame streams, tweens, routines) are reached
// through a "current" instance, the way game code reads the clock. The last
// constructed instance of a type is current until it is destroyed; the one it
// replaced becomes current again. Tests make their own and never leak state.
#include <cassert>

namespace Engine {

template <class T>
class ScopedCurrent {
public:
    // Stored as the base: the derived object is not built yet here.
    ScopedCurrent() : _previous(s_current) { s_current = this; }
    ~ScopedCurrent() {
        if (s_current == this) {
            s_current = _previous;
        }
    }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    static T& Current() {
        assert(s_current != nullptr && "no current instance");
        return static_cast<T&>(*s_current);
    }
    static bool HasCurrent() { return s_current != nullptr; }

private:
    ScopedCurrent* _previous;
    static inline ScopedCurrent* s_current = nullptr;
};

}  // namespace Engine
