/*
 * Builds lazy chains of callbacks: an operator only captures a copy of its source stream, and
 * nothing runs until Subscribe is called on the result. Subscribe then wraps the observer's
 * callbacks and subscribes the wrappers to the source, so subscribing travels up the chain and
 * values travel back down. State such as Pairwise's previous value is created inside the subscribe
 * function, so two subscribers to one stream do not share it. The returned Subscription ends the
 * link to the source.
 */
#pragma once
// Streams. IObservable is what sources (subjects, properties, frame streams)
// offer; Observable is the copyable value that operators return. Operators:
// Where, Select, First, Pairwise, AsUnitObservable, BatchFrame (in
// FrameStreams.h) and the free function Merge.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"

namespace Engine {

template <class T>
struct Observer {
    std::function<void(const T&)> OnNext;
    // Empty when the subscriber passed no completion callback, so test it first: calling an empty
    // std::function throws.
    std::function<void()> OnCompleted;
};

// Declared early because the interface below names it as a return type; the operator bodies come
// after its definition, where the type is complete.
template <class T>
class Observable;
class FrameStreams;

template <class T>
class IObservable {
public:
    using ValueType = T;
    virtual ~IObservable() = default;

    virtual Subscription Subscribe(Observer<T> observer) const = 0;
    // A stream value that keeps the source's state alive.
    virtual Observable<T> AsObservable() const = 0;

    // A subclass that overrides Subscribe needs a using-declaration, as Observable has, or its
    // override hides these two overloads.
    Subscription Subscribe(std::function<void(const T&)> onNext) const {
        return Subscribe(Observer<T>{std::move(onNext), {}});
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    template <class Predicate>
    Observable<T> Where(Predicate predicate) const;
    template <class Selector>
    auto Select(Selector selector) const
        -> Observable<std::decay_t<std::invoke_result_t<Selector, const T&>>>;
    Observable<T> First() const;
    Observable<std::pair<T, T>> Pairwise() const;
    Observable<Unit> AsUnitObservable() const;
    // One batch per frame of everything that arrived during it, delivered at
    // the end of the frames of `streams` (FrameStreams.h).
    Observable<std::vector<T>> BatchFrame(const FrameStreams& streams) const;
};

namespace Detail {

// What a subject or property shares with the stream values made from it.
template <class T>
class StreamSource {
public:
    virtual ~StreamSource() = default;
    virtual Subscription Subscribe(Observer<T> observer) const = 0;
};

}  // namespace Detail

template <class T>
class Observable final : public IObservable<T> {
public:
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;

    Observable() = default;
    explicit Observable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}
    // A stream over a shared source: making and copying it touch no heap,
    // which matters for the sources that states subscribe to every few frames.
    explicit Observable(std::shared_ptr<const Detail::StreamSource<T>> source) : _source(std::move(source)) {}

    using IObservable<T>::Subscribe;
    Subscription Subscribe(Observer<T> observer) const override {
        // Each constructor fills at most one of the two members. A default-constructed stream has
        // neither, so subscribing returns an empty Subscription and the observer is never called.
        if (_source) {
            return _source->Subscribe(std::move(observer));
        }
        return _subscribe ? _subscribe(std::move(observer)) : Subscription{};
    }
    Observable<T> AsObservable() const override { return *this; }

private:
    SubscribeFunction _subscribe;
    std::shared_ptr<const Detail::StreamSource<T>> _source;
};

namespace Detail {

// Owns an upstream subscription on behalf of an operator.
class OperatorState : public IDisposable {
public:
    // Done is set before the upstream is released, so a callback that checks it ignores a value
    // arriving during the release.
    void Dispose() override {
        Done = true;
        Upstream.Dispose();
    }
    Subscription Upstream;
    bool Done = false;
};

}  // namespace Detail

template <class T>
template <class Predicate>
Observable<T> IObservable<T>::Where(Predicate predicate) const {
    // The lambda captures this stream value instead of the object itself, so the result does not
    // depend on the lifetime of the object Where was called on.
    Observable<T> source = AsObservable();
    return Observable<T>([source, predicate](Observer<T> observer) {
        auto onNext = [predicate, next = std::move(observer.OnNext)](const T& value) {
            if (predicate(value)) {
                next(value);
            }
        };
        return source.Subscribe(Observer<T>{std::move(onNext), std::move(observer.OnCompleted)});
    });
}

// The decay turns a selector's reference result into a plain value type: one returning const int&
// gives Observable<int>.
template <class T>
template <class Selector>
auto IObservable<T>::Select(Selector selector) const
    -> Observable<std::decay_t<std::invoke_result_t<Selector, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<Selector, const T&>>;
    Observable<T> source = AsObservable();
    return Observable<U>([source, selector](Observer<U> observer) {
        auto onNext = [selector, next = std::move(observer.OnNext)](const T& value) {
            next(selector(value));
        };
        return source.Subscribe(Observer<T>{std::move(onNext), std::move(observer.OnCompleted)});
    });
}

template <class T>
Observable<T> IObservable<T>::First() const {
    Observable<T> source = AsObservable();
    return Observable<T>([source](Observer<T> observer) {
        auto state = std::make_shared<Detail::OperatorState>();
        // The state owns Upstream, which may own the callback; a strong pointer in the callback
        // could close that loop and keep all three alive. Once the state is gone, the lock fails
        // and values are ignored.
        std::weak_ptr<Detail::OperatorState> weak = state;
        auto shared = std::make_shared<Observer<T>>(std::move(observer));
        state->Upstream = source.Subscribe(Observer<T>{[weak, shared](const T& value) {
                                                           auto self = weak.lock();
                                                           if (!self || self->Done) {
                                                               return;
                                                           }
                                                           // Set before the observer is called, so a value
                                                           // published from inside its OnNext cannot be
                                                           // delivered as a second first one.
                                                           self->Done = true;
                                                           self->Upstream.Dispose();
                                                           if (shared->OnNext) {
                                                               shared->OnNext(value);
                                                           }
                                                           if (shared->OnCompleted) {
                                                               shared->OnCompleted();
                                                           }
                                                       },
                                                       [weak, shared]() {
                                                           // Reached with Done unset when the source completes
                                                           // without a value; the observer then gets the
                                                           // completion alone.
                                                           auto self = weak.lock();
                                                           if (self && !self->Done && shared->OnCompleted) {
                                                               self->Done = true;
                                                               shared->OnCompleted();
                                                           }
                                                       }});
        // A callback that ran inside Subscribe disposed an Upstream that was still empty; the
        // assignment above has filled it since.
        if (state->Done) {
            // The value arrived during subscription (a property's current value).
            state->Upstream.Dispose();
        }
        return Subscription(state);
    });
}

template <class T>
Observable<std::pair<T, T>> IObservable<T>::Pairwise() const {
    Observable<T> source = AsObservable();
    return Observable<std::pair<T, T>>([source](Observer<std::pair<T, T>> observer) {
        // Held through a pointer because std::function may copy the callback, and the copies must
        // share one previous value.
        auto previous = std::make_shared<std::optional<T>>();
        auto onNext = [previous, next = std::move(observer.OnNext)](const T& value) {
            if (previous->has_value()) {
                // Values 1, 4, 9 give (1, 4) and (4, 9); the first is only stored. The store is
                // updated before the observer runs, so a value published from inside it pairs with
                // the newest one.
                std::pair<T, T> pair{**previous, value};
                *previous = value;
                next(pair);
            } else {
                *previous = value;
            }
        };
        return source.Subscribe(Observer<T>{std::move(onNext), std::move(observer.OnCompleted)});
    });
}

template <class T>
Observable<Unit> IObservable<T>::AsUnitObservable() const {
    return Select([](const T&) { return Unit{}; });
}

// Values of both streams, in the order they arrive.
template <class T>
Observable<T> Merge(const IObservable<T>& first, const IObservable<T>& second) {
    Observable<T> a = first.AsObservable();
    Observable<T> b = second.AsObservable();
    return Observable<T>([a, b](Observer<T> observer) {
        auto composite = std::make_shared<CompositeDisposable>();
        // Both subscriptions get a copy of forward, and the copies share this one observer.
        auto shared = std::make_shared<Observer<T>>(std::move(observer));
        auto forward = [shared](const T& value) {
            if (shared->OnNext) {
                shared->OnNext(value);
            }
        };
        // Order matters for sources that replay on subscribing: with 1 held by the first and 2 by
        // the second, the observer receives 1, then 2.
        a.Subscribe(forward).AddTo(*composite);
        b.Subscribe(forward).AddTo(*composite);
        return Subscription(composite);
    });
}

}  // namespace Engine
