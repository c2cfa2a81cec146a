#pragma once
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/rx/BehaviourSubject.h"
#include "engine/rx/IReactiveProperty.h"
#include "framework/IStorageProperty.h"

namespace Gantry {

// A reactive value mirrored in the preference store. Every load and every
// write is published, also when the value did not change, and every write is
// saved at once (after the subscribers ran). Until its service loads it, the
// key is empty, Value() is the default of T (not the authored value), and it
// must not be written.
//
// The authored value is the default used when the store has no entry; a debug
// property never touches the store and keeps its authored value.
template <class T>
class BaseStorageProperty : public IStorageProperty, public Engine::IReactiveProperty<T> {
public:
    explicit BaseStorageProperty(T authoredValue = T{}, bool isDebug = false)
        : _value(std::move(authoredValue)), _isDebug(isDebug) {}
    BaseStorageProperty(const BaseStorageProperty&) = delete;
    BaseStorageProperty& operator=(const BaseStorageProperty&) = delete;

    void LoadProperty(Engine::PreferenceStore& store, const std::string& propertyName) final {
        _store = &store;
        _propertyName = propertyName;
        T value = _value;
        if (!_isDebug) {
            value = Load(value);
        }
        _value = std::move(value);
        _subject.OnNext(_value);
    }

    const T& Value() const final { return _subject.Value(); }
    void SetValue(const T& value) final {
        _value = value;
        _subject.OnNext(_value);
        SaveInternal();
    }
    bool HasValue() const final { return true; }

    using Engine::IObservable<T>::Subscribe;
    Engine::Subscription Subscribe(Engine::Observer<T> observer) const final {
        return _subject.Subscribe(std::move(observer));
    }
    Engine::Observable<T> AsObservable() const final { return _subject.AsObservable(); }

    // The preference-store key; empty until loaded.
    const std::string& PropertyName() const { return _propertyName; }

    // Authoring, before the service loads.
    void SetAuthoredValue(T value) { _value = std::move(value); }
    void SetIsDebug(bool isDebug) { _isDebug = isDebug; }
    bool IsDebug() const { return _isDebug; }

protected:
    Engine::PreferenceStore& Store() const {
        VOLLEY_ASSERT(_store != nullptr, "a storage property was written before its service loaded it");
        return *_store;
    }
    // The stored value under PropertyName(), or `defaultValue` when there is none.
    virtual T Load(const T& defaultValue) = 0;
    virtual void Save(const T& value) = 0;

private:
    void SaveInternal() {
        if (!_isDebug) {
            Save(_value);
        }
    }

    T _value;
    bool _isDebug;
    std::string _propertyName;
    Engine::PreferenceStore* _store = nullptr;
    Engine::BehaviourSubject<T> _subject;
};

}  // namespace Gantry
