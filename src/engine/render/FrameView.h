#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Engine {

// What every draw of a frame shares: the camera, the light, the sky, the fog
// and the shadow map's view. Directions are unit vectors in world space.
struct FrameView {
    Matrix4 ViewProjection{1.0f};
    Vector3 CameraPosition{0.0f};
    Vector3 CameraForward{0.0f, 0.0f, 1.0f};
    Vector3 CameraRight{1.0f, 0.0f, 0.0f};
    Vector3 CameraUp{0.0f, 1.0f, 0.0f};
    Color ClearColor = Color::Black();
    // Multisampling of the scene, samples per pixel; below 2 none.
    int Samples = 0;

    // Direction the light travels; LightColor already holds the intensity.
    Vector3 LightDirection{0.0f, -1.0f, 0.0f};
    Color LightColor = Color::Black();
    Color Ambient = Color::White();

    bool Fog = false;
    Color FogColor;
    float FogStart = 0.0f;
    float FogEnd = 0.0f;

    // With Sky off the frame is cleared to ClearColor and nothing else.
    bool Sky = false;
    Matrix4 InverseViewProjection{1.0f};
    Color SkyTop;
    Color SkyHorizon;
    float SkyCurve = 1.0f;
    Color SunGlow = Color::Black();
    float SunGlowPower = 1.0f;

    bool Shadows = false;
    Matrix4 ShadowViewProjection{1.0f};
    float ShadowTexelSize = 0.0f;
    int ShadowMapSize = 0;
    float ShadowStrength = 0.0f;
    // Metres along the view where shadows have faded out.
    float ShadowDistance = 0.0f;
};

}  // namespace Engine
