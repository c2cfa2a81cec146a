/*
 * Keeps a value and its subscriber list in one shared core. SetValue drops a value equal to the
 * stored one and passes others to SetValueAndForceNotify, which stores first and then emits;
 * Subscribe and AsObservable work on the same core.
 */
#pragma once
#include <memory>
#include <utility>

#include "engine/rx/IReactiveProperty.h"
#include "engine/rx/detail/ReplayingCore.h"

namespace Engine {

// Hands its current value to each new subscriber at once, then publishes only
// changes: setting an equal value publishes nothing unless forced.
template <class T>
class ReactiveProperty final : public IReactiveProperty<T> {
public:
    explicit ReactiveProperty(T initial = T{}) : _core(std::make_shared<Core>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const override { return _core->Value; }
    bool HasValue() const override { return true; }

    void SetValue(const T& value) override {
        if (_core->Value == value) {
            return;
        }
        SetValueAndForceNotify(value);
    }

    void SetValueAndForceNotify(const T& value) {
        // The local copy keeps value and list alive if a subscriber destroys this property during
        // the emission. Emitting the stored value, not the argument, covers a callback that
        // destroys the caller's variable.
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
