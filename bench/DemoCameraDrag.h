#pragma once
// Turns the demo camera with the finger (the mouse in a window): dragging
// sideways yaws it, up and down pitches it.
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Volley {

class DemoCameraDrag final : public Engine::Component, public Engine::IInjectable {
public:
    // Degrees per pixel dragged.
    static constexpr float DegreesPerPixel = 0.2f;

    void Inject(Engine::Container& container) override;

private:
    Engine::CompositeDisposable _subscriptions;
};

}  // namespace Volley
