#pragma once
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace Engine {

// A weak handle to a scene object or component: reads false once the object
// was destroyed, so holders never touch a dead unit.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object != nullptr) {
            _object = object;
            _token = static_cast<const Object*>(object)->Token();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    explicit operator bool() const { return _object != nullptr && _token->Alive; }
    T* Get() const { return *this ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Identity, whether or not the object is still alive.
    bool Is(const T* object) const { return _object == object && object != nullptr; }
    bool operator==(const Ref& other) const { return _object == other._object; }

    void Reset() {
        _object = nullptr;
        _token.reset();
    }

private:
    T* _object = nullptr;
    std::shared_ptr<const LifeToken> _token;
};

}  // namespace Engine
