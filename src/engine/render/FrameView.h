#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Engine {

// What every draw of a frame shares: the camera, the light and the fog.
// Directions are unit vectors in world space.
struct FrameView {
    Matrix4 ViewProjection{1.0f};
    Vector3 CameraPosition{0.0f};
    Vector3 CameraForward{0.0f, 0.0f, 1.0f};
    Vector3 CameraRight{1.0f, 0.0f, 0.0f};
    Vector3 CameraUp{0.0f, 1.0f, 0.0f};
    Color ClearColor = Color::Black();

    // Direction the light travels; LightColor already holds the intensity.
    Vector3 LightDirection{0.0f, -1.0f, 0.0f};
    Color LightColor = Color::Black();
    Color Ambient = Color::White();

    bool Fog = false;
    Color FogColor;
    float FogStart = 0.0f;
    float FogEnd = 0.0f;
};

}  // namespace Engine
