#pragma once
// A floating joystick: a touch that begins off the UI places it; drags
// publish the knob's offset over the radius (length at most 1); lifting the
// finger publishes zero and fades it out.
#include "engine/core/Math.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "framework/input/IDeviceInputData.h"

namespace Gantry {

class JoystickView;

class Joystick final : public Engine::Component {
public:
    explicit Joystick(JoystickView& view) : _joystickView(view) {}

    Engine::ReactiveProperty<bool> Moving{false};
    Engine::Subject<Engine::Vector2> Direction;
    bool IsEnabled() const { return _isEnabled; }
    float Radius() const;

    void OnTouchStarted(const IDeviceInputData& inputData);
    void OnTouched(const IDeviceInputData& inputData);
    void OnTouchEnded(const IDeviceInputData& inputData);
    void Hide();
    void SetEnable(bool enabled);

protected:
    void Awake() override;

private:
    JoystickView& _joystickView;
    Engine::Vector3 touchPoint{0.0f};
    bool _isEnabled = false;
};

}  // namespace Gantry
