#pragma once
// Boolean streams as triggers: plain filters that neither drop repeats nor add
// values. Over a reactive property they fire at once on subscription when the
// property already holds the wanted value, then on every change to it.
#include "engine/rx/Observable.h"

namespace Volley::StreamExtensions {

inline Engine::Observable<bool> WhenTrue(const Engine::IObservable<bool>& stream) {
    return stream.Where([](bool value) { return value; });
}

inline Engine::Observable<bool> WhenFalse(const Engine::IObservable<bool>& stream) {
    return stream.Where([](bool value) { return !value; });
}

}  // namespace Volley::StreamExtensions
