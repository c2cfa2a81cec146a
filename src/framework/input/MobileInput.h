#pragma once
#include "engine/core/EngineContext.h"
#include "engine/input/Touch.h"
#include "framework/input/IDeviceInput.h"

namespace Gantry {

// Follows the first touch of the engine's touch state.
class MobileInput final : public IDeviceInput {
public:
    // Reads the touches, UI and debug GUI of `engine`, which outlives the reader.
    explicit MobileInput(const Engine::EngineContext& engine) : _engine(engine) {}

    bool ProcessTouch() override;
    bool PointerOverUI() const override;
    Engine::TouchPhase Phase() const override { return touch.Phase; }
    Engine::Vector3 Position() const override { return {touch.Position.x, touch.Position.y, 0.0f}; }
    Engine::Vector3 Delta() const override { return {touch.DeltaPosition.x, touch.DeltaPosition.y, 0.0f}; }

private:
    const Engine::EngineContext& _engine;
    Engine::Touch touch;
};

}  // namespace Gantry
