#pragma once
// Engine-wide services (time, frame streams, tweens, routines) are reached
// through a "current" instance, the way game code reads the clock. The last
// constructed live instance of a type is current; when it is destroyed, the
// newest one still alive becomes current again. Instances may die in any
// order (a level's navigation mesh outlives its successor's construction by
// a frame). Tests make their own and never leak state.
#include "engine/core/Assert.h"

namespace Engine {

template <class T>
class ScopedCurrent {
public:
    // Linked as the base: the derived object is not built yet here.
    ScopedCurrent() : _previous(s_current) {
        if (_previous != nullptr) {
            _previous->_next = this;
        }
        s_current = this;
    }
    ~ScopedCurrent() {
        if (_previous != nullptr) {
            _previous->_next = _next;
        }
        if (_next != nullptr) {
            _next->_previous = _previous;
        }
        if (s_current == this) {
            s_current = _previous;
        }
    }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    static T& Current() {
        VOLLEY_ASSERT(s_current != nullptr,
                      "no current instance: create one (a ScopedCurrent) before asking for it");
        return static_cast<T&>(*s_current);
    }
    static bool HasCurrent() { return s_current != nullptr; }

private:
    ScopedCurrent* _previous;
    ScopedCurrent* _next = nullptr;
    static inline ScopedCurrent* s_current = nullptr;
};

}  // namespace Engine
