#pragma once
#include "engine/rx/Observable.h"
#include "framework/input/IDeviceInputData.h"

namespace Gantry {

// Touch events of the one followed pointer: started, ended, and held (moved,
// stationary, or canceled). One event per frame with a pointer.
class IInputService {
public:
    using Event = const IDeviceInputData*;
    virtual ~IInputService() = default;
    virtual const Engine::IObservable<Event>& TouchStarted() const = 0;
    virtual const Engine::IObservable<Event>& TouchEnded() const = 0;
    virtual const Engine::IObservable<Event>& Touched() const = 0;
};

}  // namespace Gantry
