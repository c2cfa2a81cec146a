/*
 * Recalculate captures the camera's size and field of view as a baseline, and UpdateViewSize works
 * from that baseline instead of the current view, so repeated fits do not accumulate.
 */
#include "framework/camera/CameraConstantWidth.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace Gantry {

Engine::Camera& CameraConstantWidth::ComponentCamera() {
    if (componentCamera == nullptr) {
        componentCamera = GetComponent<Engine::Camera>();
    }
    return *componentCamera;
}

float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    float hFovInRads = hFovInDeg * Engine::Math::Deg2Rad;
    float vFovInRads = 2.0f * std::atan(std::tan(hFovInRads / 2.0f) / aspectRatio);
    return vFovInRads * Engine::Math::Rad2Deg;
}

void CameraConstantWidth::Recalculate() {
    // Reads the live camera, so a call after a fit takes the view as it then stands for the new
    // baseline.
    initialSize = ComponentCamera().OrthographicSize();
    targetAspect = DefaultResolution.x / DefaultResolution.y;
    initialFov = ComponentCamera().FieldOfView();
    // The inverted aspect turns the conversion round: a vertical angle goes in and the horizontal
    // one at the design aspect comes out.
    horizontalFov = CalcVerticalFov(initialFov, 1.0f / targetAspect);
    UpdateViewSize();
}

void CameraConstantWidth::UpdateViewSize() {
    Engine::Camera& camera = ComponentCamera();
    float w = Engine::Math::Clamp01(WidthOrHeight);
    float aspect = camera.Aspect();
    _fittedAspect = aspect;
    if (camera.GetProjection() == Engine::Camera::Projection::Orthographic) {
        // A baseline size of 5 at aspect 0.5625 becomes 5.625 on a screen of aspect 0.5; w then
        // blends it back toward 5.
        float size = initialSize * (targetAspect / aspect);
        camera.SetOrthographicSize(size + w * (initialSize - size));
    } else {
        float fov = CalcVerticalFov(horizontalFov, aspect);
        camera.SetFieldOfView(fov + w * (initialFov - fov));
    }
}

void CameraConstantWidth::LateUpdate() {
    // Last in the frame before it is drawn, after anything that resized the camera.
    if (ComponentCamera().Aspect() != _fittedAspect) {
        UpdateViewSize();
    }
}

}  // namespace Gantry
