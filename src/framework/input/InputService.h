#pragma once
// Turns the engine's per-frame touch state into started, ended and held
// touch events of one pointer: the first touch (or the mouse, when the desktop
// reader is chosen). Touches over the UI are reported (PointerOverUI tells
// them apart), except those that begin on the debug GUI: those are the
// developer's, and the game never hears of them.
#include <memory>

#include "engine/core/EngineContext.h"
#include "engine/di/IInitializable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Subject.h"
#include "framework/input/IDeviceInput.h"
#include "framework/input/IInputService.h"

namespace Gantry {

class InputService final : public IInputService, public Engine::IInitializable, public Engine::IDisposable {
public:
    // Reads the input, frame streams, UI events and debug GUI of `engine`,
    // which outlives the service.
    explicit InputService(const Engine::EngineContext& engine) : _engine(engine) {}

    const Engine::IObservable<Event>& TouchStarted() const override { return _touchStarted; }
    const Engine::IObservable<Event>& TouchEnded() const override { return _touchEnded; }
    const Engine::IObservable<Event>& Touched() const override { return _touched; }

    void Initialize() override;
    void Dispose() override { _updateDisposable.Dispose(); }

private:
    std::unique_ptr<IDeviceInput> GetInput() const;
    void UpdateInput();

    const Engine::EngineContext& _engine;

    Engine::Subject<Event> _touchStarted;
    Engine::Subject<Event> _touchEnded;
    Engine::Subject<Event> _touched;
    std::unique_ptr<IDeviceInput> _deviceInput;
    Engine::Subscription _updateDisposable;
    // The followed touch began on the debug GUI.
    bool _debugGuiTouch = false;
};

}  // namespace Gantry
