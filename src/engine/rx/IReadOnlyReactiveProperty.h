#pragma once
#include "engine/rx/Observable.h"

namespace Engine {

// A value with a change stream: each new subscriber gets the current value at
// once.
template <class T>
class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    virtual const T& Value() const = 0;
    virtual bool HasValue() const = 0;
};

}  // namespace Engine
