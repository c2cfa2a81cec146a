#pragma once

#include <utility>

#include "engine/rx/Observable.h"
#include "engine/rx/detail/ObserverList.h"

namespace Engine::Detail {

// The shared state of a stream that holds a value and hands it to each new
// subscriber at once (a behaviour subject, a reactive property). Copies of
// the stream share it, so making one allocates nothing.
template <class T>
struct ReplayingCore final : StreamSource<T> {
    explicit ReplayingCore(T initial) : Value(std::move(initial)) {}

    Subscription Subscribe(Observer<T> observer) const override {
        auto node = Observers.Add(std::move(observer.OnNext), std::move(observer.OnCompleted));
        T current = Value;
        node->Next(current);
        return Subscription(node);
    }

    mutable ObserverList<T> Observers;
    T Value;
};

}  // namespace Engine::Detail
