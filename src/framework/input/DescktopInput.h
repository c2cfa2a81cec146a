#pragma once
#include "engine/core/EngineContext.h"
#include "framework/input/IDeviceInput.h"

namespace Gantry {

// The mouse alternative: the left button acts as the finger.
class DescktopInput final : public IDeviceInput {
public:
    // Reads the mouse, UI and debug GUI of `engine`, which outlives the reader.
    explicit DescktopInput(const Engine::EngineContext& engine) : _engine(engine) {}

    bool ProcessTouch() override;
    bool PointerOverUI() const override;
    Engine::TouchPhase Phase() const override { return _phase; }
    Engine::Vector3 Position() const override { return _position; }
    Engine::Vector3 Delta() const override { return _delta; }

private:
    const Engine::EngineContext& _engine;
    Engine::TouchPhase _phase = Engine::TouchPhase::Began;
    Engine::Vector3 _position{0.0f};
    Engine::Vector3 _delta{0.0f};
};

}  // namespace Gantry
