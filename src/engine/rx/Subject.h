/*
 * Passes values on without storing them, so a late subscriber gets nothing from before it joined.
 * The subject and the observable built from it use one core, a subscriber list plus a flag that
 * the first OnCompleted sets; after that, values are dropped.
 */
#pragma once
#include <memory>

#include "engine/rx/Observable.h"
#include "engine/rx/detail/ObserverList.h"

namespace Engine {

// A hot stream: publishes every value to the current subscribers.
template <class T>
class Subject final : public IObservable<T> {
public:
    Subject() : _core(std::make_shared<Core>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) const {
        auto keepAlive = _core;  // a subscriber may destroy the subject's owner
        if (!keepAlive->Completed) {
            keepAlive->Observers.Emit(value);
        }
    }
    void OnCompleted() const {
        auto keepAlive = _core;
        if (!keepAlive->Completed) {
            // Set before the callbacks run: one that publishes or completes again does nothing,
            // and one that subscribes is completed at once instead of joining a list about to be
            // cleared.
            keepAlive->Completed = true;
            keepAlive->Observers.CompleteAll();
        }
    }
    bool HasObservers() const { return _core->Observers.HasObservers(); }

    using IObservable<T>::Subscribe;
    Subscription Subscribe(Observer<T> observer) const override {
        return _core->Subscribe(std::move(observer));
    }
    Observable<T> AsObservable() const override { return Observable<T>(_core); }

private:
    struct Core final : Detail::StreamSource<T> {
        Subscription Subscribe(Observer<T> observer) const override {
            if (Completed) {
                if (observer.OnCompleted) {
                    observer.OnCompleted();
                }
                return {};
            }
            return Subscription(Observers.Add(std::move(observer.OnNext), std::move(observer.OnCompleted)));
        }

        mutable Detail::ObserverList<T> Observers;
        bool Completed = false;
    };

    std::shared_ptr<Core> _core;
};

}  // namespace Engine
