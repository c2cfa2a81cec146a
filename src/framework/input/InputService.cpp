#include "framework/input/InputService.h"

#include "engine/input/Input.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/EventSystem.h"
#include "framework/input/DescktopInput.h"
#include "framework/input/MobileInput.h"

namespace Gantry {

using Engine::TouchPhase;

namespace {

// The debug GUI has the pointer: it is over one of its windows or dragging one
// of its widgets.
bool DebugGuiWantsPointer(const Engine::EngineContext& engine) {
    const Engine::DebugGui* gui = engine.Find<Engine::DebugGui>();
    return gui != nullptr && gui->WantsPointer();
}

}  // namespace

void InputService::Initialize() {
    _deviceInput = GetInput();
    _updateDisposable = _engine.Get<Engine::FrameStreams>().EveryUpdate().Subscribe(
        [this](const int64_t&) { UpdateInput(); });
}

std::unique_ptr<IDeviceInput> InputService::GetInput() const {
    return std::make_unique<MobileInput>(_engine);
}

void InputService::UpdateInput() {
    if (!_deviceInput->ProcessTouch()) {
        return;
    }
    // A touch that begins on the debug GUI belongs to it until it ends: a drag
    // on a tuning slider must not also steer the game.
    if (_deviceInput->Phase() == TouchPhase::Began) {
        _debugGuiTouch = DebugGuiWantsPointer(_engine);
    }
    if (_debugGuiTouch) {
        _debugGuiTouch = _deviceInput->Phase() != TouchPhase::Ended;
        return;
    }
    Event data = _deviceInput.get();
    switch (_deviceInput->Phase()) {
        case TouchPhase::Ended:
            _touchEnded.OnNext(data);
            break;
        case TouchPhase::Began:
            _touchStarted.OnNext(data);
            break;
        default:
            _touched.OnNext(data);
            break;
    }
}

bool MobileInput::ProcessTouch() {
    const Engine::Input& input = _engine.Get<Engine::Input>();
    if (input.TouchCount() == 0) {
        return false;
    }
    touch = input.GetTouch(0);
    return true;
}

bool MobileInput::PointerOverUI() const {
    // The debug GUI follows the first finger, as this reader does.
    const Engine::EventSystem* events = _engine.Find<Engine::EventSystem>();
    return (events != nullptr && events->IsPointerOverUI(touch.FingerId)) || DebugGuiWantsPointer(_engine);
}

bool DescktopInput::ProcessTouch() {
    const Engine::Input& input = _engine.Get<Engine::Input>();
    Engine::Vector2 mouse = input.MousePosition();
    Engine::Vector3 position{mouse.x, mouse.y, 0.0f};
    if (input.GetMouseButtonDown(Engine::MouseButton::Left)) {
        _phase = TouchPhase::Began;
        _position = position;
        _delta = Engine::Vector3{0.0f};
        return true;
    }
    if (input.GetMouseButtonUp(Engine::MouseButton::Left)) {
        _phase = TouchPhase::Ended;
        _position = position;
        _delta = Engine::Vector3{0.0f};
        return true;
    }
    if (input.GetMouseButton(Engine::MouseButton::Left)) {
        _delta = position - _position;
        _position = position;
        _phase = glm::length(_delta) > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
        return true;
    }
    return false;
}

bool DescktopInput::PointerOverUI() const {
    const Engine::EventSystem* events = _engine.Find<Engine::EventSystem>();
    return (events != nullptr && events->IsPointerOverUI()) || DebugGuiWantsPointer(_engine);
}

}  // namespace Gantry
