#pragma once
#include "engine/render/Color.h"

namespace Engine {

// Scene-wide look that belongs to no object: the sky, linear fog, the
// directional shadow map, and the ambient light used when the scene has no
// DirectionalLight.
struct RenderSettings {
    bool Fog = false;
    Color FogColor{0.75f, 0.80f, 0.85f, 1.0f};
    // Distances along the view in metres: no fog before FogStart, only fog after FogEnd.
    float FogStart = 30.0f;
    float FogEnd = 120.0f;
    // How drained the picture is, 0..1 (set by whoever drains the colours),
    // and how many times farther the fog starts and ends when fully drained:
    // grey ground under grey fog loses its shapes, so a drained view keeps
    // the ground clearer instead. In between the reach grows linearly. A
    // stretched fog still ends by the camera's far clip (or at FogEnd, if
    // that lies beyond it).
    float FogDrain = 0.0f;
    float DrainedFogReach = 1.0f;
    Color AmbientWithoutLight = Color::White();
    // Multisampling of the scene, samples per pixel (below 2: none); a
    // backend gives at most what its driver has.
    int Samples = 4;

    // A sky behind everything instead of the camera's flat clear colour: a
    // gradient from SkyHorizon at eye level to SkyTop overhead, and a glow
    // around the light's source. With the sky on, fog takes SkyHorizon as its
    // colour, so distant ground melts into the horizon.
    bool Sky = false;
    Color SkyTop{0.28f, 0.50f, 0.82f, 1.0f};
    Color SkyHorizon{0.78f, 0.86f, 0.93f, 1.0f};
    // Exponent of the gradient over the elevation: below 1 the top colour
    // comes down closer to the horizon.
    float SkyCurve = 0.6f;
    // Added around the sun; the power sets how tight the glow is.
    Color SunGlow{1.0f, 0.85f, 0.6f, 1.0f};
    float SunGlowPower = 24.0f;

    // Shadows of every mesh from the scene's light, within ShadowDistance
    // metres along the view.
    bool Shadows = false;
    float ShadowDistance = 90.0f;
    // Metres towards the light beyond the view that may still cast into it.
    float ShadowCasterMargin = 60.0f;
    int ShadowMapSize = 2048;
    // The share of the direct light that a shadow takes away (1: all of it).
    float ShadowStrength = 0.8f;
};

}  // namespace Engine
