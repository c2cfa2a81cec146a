#pragma once
// Tuning of the one game scene that no level changes: the missile and its
// blast, the strike controls, the main camera and the sun. Authored in
// "game/game_scene.json", so that it is checked with the rest of the content
// and tuned without a compiler.
#include "engine/content/Asset.h"
#include "engine/core/Math.h"

namespace Engine {
template <class T>
class AssetDescription;
}

namespace Volley {

class GameSceneConfig final : public Engine::Asset {
public:
    static constexpr const char* File = "game/game_scene.json";

    // The missile's collision sphere and the blast its first contact makes
    // (metres, impulse, metres below the blast point that the push starts from).
    float MissileRadius = 0.35f;
    float ExplosionRadius = 6.0f;
    float ExplosionForce = 900.0f;
    float ExplosionUpwardsModifier = 1.5f;

    // The strike controller's editor values: flight speeds in metres a second
    // with the finger down and up, drag-to-turn rates (degrees per screen
    // percent and second), the missile's place in front of the camera, how
    // fast its nose follows the camera, and the pitch limits in degrees.
    float MoveSpeed = 10.0f;
    float FastMoveSpeed = 30.0f;
    Engine::Vector3 RotationSpeed{90.0f, 90.0f, 0.0f};
    Engine::Vector3 RocketOffset{0.0f, -1.0f, 4.5f};
    float RocketRotationFactor = 5.0f;
    Engine::Vector2 MinMaxClamp{-85.0f, 15.0f};
    // How far a missile may fly beyond a level's ground and its spawn point
    // (sideways and below) and above the higher of them, in metres, before
    // it counts as a miss.
    float FlightMargin = 25.0f;
    float FlightCeiling = 40.0f;

    // The main camera (degrees, metres) and the sky: SkyColour at the
    // horizon (and the fog's colour), SkyTopColour overhead, the gradient's
    // exponent over the elevation, and the glow around the sun.
    float FieldOfView = 60.0f;
    float NearClip = 0.2f;
    float FarClip = 250.0f;
    // The camera's jolt at a blast: metres for a blast of shakeFullRadius at
    // the lens, real seconds, and how far it is felt in blast radii.
    float ShakeStrength = 0.0f;
    float ShakeDuration = 0.6f;
    float ShakeFullRadius = 6.0f;
    float ShakeReach = 6.0f;
    // The fight camera: metres kept around the armies, nearest and farthest
    // distance along the view, and how fast it follows (per real second; 0: still).
    float FightMargin = 3.0f;
    float FightMinDistance = 12.0f;
    float FightMaxDistance = 90.0f;
    float FightSharpness = 0.0f;
    // Screens' worth of particles a frame may blend (0: no limit): keeps blasts inside the frame budget.
    float ParticleFillBudget = 0.0f;
    Engine::Vector4 SkyColour{0.62f, 0.78f, 0.92f, 1.0f};
    Engine::Vector4 SkyTopColour{0.30f, 0.52f, 0.84f, 1.0f};
    float SkyCurve = 0.6f;
    Engine::Vector4 SunGlowColour{1.0f, 0.85f, 0.6f, 1.0f};
    float SunGlowPower = 24.0f;
    // Distances along the view in metres where the fog starts and where only
    // fog is left; the far clip should lie beyond the end.
    float FogStart = 70.0f;
    float FogEnd = 235.0f;
    // How many times farther the fog lies while the colours are fully
    // drained (1: no change), so the grey ground keeps its shapes.
    float DrainedFogReach = 1.0f;

    // The default sun (a level's LevelLight may override each field): its
    // rotation in Euler degrees, colour, intensity and the ambient light.
    Engine::Vector3 SunRotation{50.0f, -30.0f, 0.0f};
    Engine::Vector4 LightColour{1.0f, 1.0f, 1.0f, 1.0f};
    float LightIntensity = 1.0f;
    Engine::Vector4 AmbientColour{0.35f, 0.35f, 0.35f, 1.0f};
    // Shadows reach this far along the view (metres); the strength is the
    // share of the sunlight they take away; the map's size is in texels.
    float ShadowDistance = 120.0f;
    float ShadowStrength = 0.75f;
    int ShadowMapSize = 1536;
    // Multisampling of the scene, samples per pixel (0: none).
    int Multisampling = 4;

    static void Describe(Engine::AssetDescription<GameSceneConfig>& description);
};

}  // namespace Volley
