#pragma once
#include <cstdint>

#include "engine/render/ColorGradient.h"

namespace Engine {

// How a ParticleEffect emits and shows its particles. Sizes in metres,
// speeds in metres per second, times in seconds of game time. Particles start
// at the effect's position (within Radius), fly into a cone around its
// forward and live in world space, so a moving emitter leaves a trail.
struct ParticleSettings {
    enum class Blend {
        Additive,  // light: fire, sparks, muzzle flashes
        Alpha,     // matter: smoke, dust
    };

    // Emitted at once by Play().
    int BurstCount = 20;
    // Emitted per second after the burst, for Duration seconds or until Stop() when Looping.
    float EmissionRate = 0.0f;
    float Duration = 1.0f;
    bool Looping = false;
    // Emission stops while this many particles live; memory is reserved for them up front.
    int MaxParticles = 256;

    float LifetimeMin = 0.5f;
    float LifetimeMax = 1.0f;
    float SpeedMin = 1.0f;
    float SpeedMax = 3.0f;
    // Half-angle of the emission cone in degrees: 0 a ray, 180 every direction.
    float SpreadAngle = 30.0f;
    float Radius = 0.0f;

    // Width of a particle at birth and at death, linear in between.
    float StartSize = 0.5f;
    float EndSize = 1.0f;
    // Each particle's size and brightness are its own, drawn once within
    // 1 ± these shares: puffs of one size and shade overlap into visible
    // circles, mixed ones into a cloud.
    float SizeVariation = 0.0f;
    float ShadeVariation = 0.0f;
    ColorGradient ColorOverLife{Color::White(), Color::Clear()};
    // Downwards acceleration in m/s²; negative makes smoke rise.
    float Gravity = 0.0f;
    // Share of the velocity lost per second (0: none).
    float Drag = 0.0f;

    Blend BlendMode = Blend::Additive;
    // Widest a particle may look, as a share of the screen's height (0: no
    // limit): a puff that drifts into the lens stays a puff, not a wall.
    float MaxScreenSize = 0.0f;
    // Particles nearer the camera than this many metres fade out, and are
    // not drawn at all within a quarter of it (0: none fade).
    float NearFade = 0.0f;
    // Particles fade out over this many metres above their effect's ground
    // (ParticleEffect::SetGround), corner by corner: a sprite that dips into
    // the ground thins out towards it instead of ending in a hard line where
    // the ground cuts it (0: no fade).
    float GroundFade = 0.0f;
    // Play as soon as the object first becomes active.
    bool PlayOnAwake = false;
    // 0 picks a different seed for every effect.
    uint32_t Seed = 0;
};

}  // namespace Engine
