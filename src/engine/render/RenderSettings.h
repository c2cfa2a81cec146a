#pragma once
#include "engine/render/Color.h"

namespace Engine {

// Scene-wide look that belongs to no object: linear fog, and the ambient
// light used when the scene has no DirectionalLight.
struct RenderSettings {
    bool Fog = false;
    Color FogColor{0.75f, 0.80f, 0.85f, 1.0f};
    // Distances along the view in metres: no fog before FogStart, only fog after FogEnd.
    float FogStart = 30.0f;
    float FogEnd = 120.0f;
    Color AmbientWithoutLight = Color::White();
};

}  // namespace Engine
