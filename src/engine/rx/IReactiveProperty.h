/*
 * Extends the readable value stream with a setter for its value.
 */
#pragma once
#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace Engine {

template <class T>
class IReactiveProperty : public IReadOnlyReactiveProperty<T> {
public:
    virtual void SetValue(const T& value) = 0;
};

}  // namespace Engine
