#pragma once
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/rx/IReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "framework/ToUpperInvariant.h"
#include "framework/store/IStorageProperty.h"

namespace GantryStore {

// A persisted value over a reactive property whose authored value is both the
// value before loading and the default when the store has no entry. Only real
// changes are published (loading the authored value again publishes nothing),
// yet every write is saved, also an unchanged one. A debug property neither
// loads nor saves.
template <class T>
class BaseStorageProperty : public IStorageProperty, public Engine::IReactiveProperty<T> {
public:
    explicit BaseStorageProperty(T authoredValue = T{}, bool debug = false)
        : _debug(debug), _property(std::move(authoredValue)) {}

    void Load(Engine::PreferenceStore& store, const std::string& propertyName) final {
        _store = &store;
        _propertyName = Gantry::ToUpperInvariant(propertyName);
        if (_debug) {
            return;
        }
        _property.SetValue(LoadPropertyValue());
    }

    const T& Value() const final { return _property.Value(); }
    void SetValue(const T& value) final {
        _property.SetValue(value);
        if (!_debug) {
            SavePropertyValue();
        }
    }
    bool HasValue() const final { return true; }

    using Engine::IObservable<T>::Subscribe;
    Engine::Subscription Subscribe(Engine::Observer<T> observer) const final {
        return _property.Subscribe(std::move(observer));
    }
    Engine::Observable<T> AsObservable() const final { return _property.AsObservable(); }

    // The preference-store key; empty until loaded.
    const std::string& PropertyName() const { return _propertyName; }

    // Authoring, before the storage loads.
    void SetAuthoredValue(const T& value) { _property.SetValue(value); }
    void SetDebug(bool debug) { _debug = debug; }
    bool Debug() const { return _debug; }

protected:
    Engine::PreferenceStore& Store() const {
        VOLLEY_ASSERT(_store != nullptr, "a storage property was written before its storage loaded it");
        return *_store;
    }
    const Engine::ReactiveProperty<T>& Property() const { return _property; }
    // The stored value under PropertyName(), defaulting to the current value.
    virtual T LoadPropertyValue() = 0;
    // Writes the current value under PropertyName().
    virtual void SavePropertyValue() = 0;

private:
    bool _debug;
    std::string _propertyName;
    Engine::PreferenceStore* _store = nullptr;
    Engine::ReactiveProperty<T> _property;
};

}  // namespace GantryStore
