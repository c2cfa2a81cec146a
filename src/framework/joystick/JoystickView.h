#pragma once
// The joystick's visuals: a ring placed where the finger went down, a knob
// inside it, and a group whose alpha fades them in (on game time) and out
// (on real time).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Gantry {

class JoystickView final : public Engine::Component {
public:
    void SetReferences(Engine::RectTransform& base, Engine::RectTransform& stick, Engine::CanvasGroup& group,
                       Engine::Canvas& rootCanvas, float fadeDuration) {
        _base = &base;
        _stick = &stick;
        _group = &group;
        _rootCanvas = &rootCanvas;
        _fadeDuration = fadeDuration;
    }

    // Screen pixels: half the ring's width less half the knob's, scaled by the canvas.
    float Radius() const;
    void Show(const Engine::Vector3& startPos);
    void Hide();
    void SetStickPos(const Engine::Vector2& normalizedDirection);

private:
    Engine::RectTransform* _base = nullptr;
    Engine::RectTransform* _stick = nullptr;
    Engine::CanvasGroup* _group = nullptr;
    Engine::Canvas* _rootCanvas = nullptr;
    float _fadeDuration = 0.2f;
};

}  // namespace Gantry
