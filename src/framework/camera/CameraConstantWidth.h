#pragma once
// Keeps the horizontal extent of the view across screen aspects, so a level
// framed for 720 × 1280 shows the same width on taller or wider phones.
// WidthOrHeight 0 keeps the width, 1 keeps the authored height (unchanged).
// The authored view is read when the component starts; the view is fitted
// then and again whenever the camera's aspect changes (the screen's real
// size may reach the camera only after start, and a phone may turn).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
}

namespace Gantry {

class CameraConstantWidth final : public Engine::Component {
public:
    Engine::Vector2 DefaultResolution{720.0f, 1280.0f};
    float WidthOrHeight = 0.0f;

    Engine::Camera& ComponentCamera();
    void Recalculate();
    void UpdateViewSize();
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

protected:
    void Start() override { Recalculate(); }
    void LateUpdate() override;

private:
    Engine::Camera* componentCamera = nullptr;
    float initialSize = 0.0f;
    float targetAspect = 0.0f;
    float initialFov = 0.0f;
    float horizontalFov = 120.0f;
    // The aspect UpdateViewSize last fitted the view to; 0 before the first.
    float _fittedAspect = 0.0f;
};

}  // namespace Gantry
