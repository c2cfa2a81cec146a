/*
 * Turns the touches of one pointer into a direction and shows it on screen. The touch start fixes
 * the centre, each later touch is measured from there, and the Direction subscription made in
 * Awake moves the knob. Moving gates the drags, so a touch that began over the UI publishes no
 * offset.
 */
#include "framework/joystick/Joystick.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/joystick/JoystickView.h"

namespace Gantry {

// A ring 200 wide and a knob 80 wide at scale 1.5 give (100 - 40) * 1.5 = 90, the distance at
// which the knob's edge meets the ring's.
float JoystickView::Radius() const {
    return (_base->Size().x / 2.0f - _stick->Size().x / 2.0f) * _rootCanvas->ScaleFactor();
}

void JoystickView::Show(const Engine::Vector3& startPos) {
    _base->GetTransform().SetPosition(startPos);
    Engine::CanvasGroup* group = _group;
    Engine::Tweens::To(
        *group, [group] { return group->Alpha(); }, [group](const float& a) { group->SetAlpha(a); }, 1.0f,
        _fadeDuration);
}

void JoystickView::Hide() {
    Engine::CanvasGroup* group = _group;
    Engine::Tweens::To(
        *group, [group] { return group->Alpha(); }, [group](const float& a) { group->SetAlpha(a); }, 0.0f,
        _fadeDuration)
        .SetUpdate(true);
}

void JoystickView::SetStickPos(const Engine::Vector2& normalizedDirection) {
    Engine::Vector3 base = _base->GetTransform().Position();
    float radius = Radius();
    _stick->GetTransform().SetPosition(
        {base.x + normalizedDirection.x * radius, base.y + normalizedDirection.y * radius, 0.0f});
}

void Joystick::Awake() {
    // The knob has no other path to its position: whatever is published on Direction, the zero
    // from Hide included, places it.
    Direction.Subscribe([this](const Engine::Vector2& direction) { _joystickView.SetStickPos(direction); })
        .AddTo(_joystickView.GetGameObject());
}

float Joystick::Radius() const {
    return _joystickView.Radius();
}

void Joystick::OnTouchStarted(const IDeviceInputData& inputData) {
    if (inputData.PointerOverUI()) {
        return;
    }
    touchPoint = inputData.Position();
    Moving.SetValue(true);
    _joystickView.Show(touchPoint);
}

void Joystick::OnTouched(const IDeviceInputData& inputData) {
    if (!Moving.Value()) {
        return;
    }
    Engine::Vector2 offset{inputData.Position().x - touchPoint.x, inputData.Position().y - touchPoint.y};
    float radius = Radius();
    // With radius 90, an offset of (120, 160) is 200 long and shrinks to (54, 72), published as
    // (0.6, 0.8); (45, 0) stays and gives (0.5, 0). Only offsets longer than the radius are
    // normalized, so a finger still on the start point never divides by a zero length.
    if (glm::length(offset) > radius) {
        offset = glm::normalize(offset) * radius;
    }
    Direction.OnNext(offset / radius);
}

void Joystick::OnTouchEnded(const IDeviceInputData&) {
    Hide();
}

// Moving turns false before the zero direction goes out, so whoever hears that zero already finds
// the joystick at rest.
void Joystick::Hide() {
    Moving.SetValue(false);
    Direction.OnNext(Engine::Vector2{0.0f});
    _joystickView.Hide();
}

void Joystick::SetEnable(bool enabled) {
    if (enabled == _isEnabled) {
        return;
    }
    // Setting the same state again does nothing. Disabling in mid-drag ends the drag, and further
    // touches are ignored until a new one starts.
    _isEnabled = enabled;
    if (!enabled) {
        Hide();
    }
}

}  // namespace Gantry
