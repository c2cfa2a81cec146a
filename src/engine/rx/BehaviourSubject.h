#pragma once
#include <memory>

#include "engine/rx/Observable.h"
#include "engine/rx/detail/ReplayingCore.h"

namespace Engine {

// Publishes every value, also an unchanged one, and replays the last value to
// each new subscriber at once.
template <class T>
class BehaviourSubject final : public IObservable<T> {
public:
    explicit BehaviourSubject(T initial = T{}) : _core(std::make_shared<Core>(std::move(initial))) {}
    BehaviourSubject(const BehaviourSubject&) = delete;
    BehaviourSubject& operator=(const BehaviourSubject&) = delete;

    const T& Value() const { return _core->Value; }

    void OnNext(const T& value) const {
        auto keepAlive = _core;
        keepAlive->Value = value;
        keepAlive->Observers.Emit(keepAlive->Value);
    }

    using IObservable<T>::Subscribe;
    Subscription Subscribe(Observer<T> observer) const override {
        return _core->Subscribe(std::move(observer));
    }
    Observable<T> AsObservable() const override { return Observable<T>(_core); }

private:
    using Core = Detail::ReplayingCore<T>;

    std::shared_ptr<Core> _core;
};

}  // namespace Engine
