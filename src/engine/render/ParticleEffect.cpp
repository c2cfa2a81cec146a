/*
 * Emits particles and moves them through world space until their lifetimes run out. Play seeds the
 * random state and emits the burst; from then on Update drives Simulate, which ages, removes and
 * moves the live particles before adding new ones through Emit. CollectInstances only reads that
 * state and turns it into what the backend draws. Timed emission needs Play first, since nothing
 * else seeds _random or sets _emitting.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/render/detail/EnabledSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Effects draw their own random numbers so that how many particles fly never
// shifts the game's shared random sequence.
uint32_t s_seedCounter = 0;

// Never returns 0: the xorshift in RandomRange would stay at 0 for good, and Play takes 0 to mean
// not seeded yet.
uint32_t MixSeed(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352du;
    value ^= value >> 15;
    value *= 0x846ca68bu;
    value ^= value >> 16;
    return value != 0 ? value : 0x9e3779b9u;
}

}  // namespace

void ParticleEffect::SetSettings(const ParticleSettings& settings) {
    _settings = settings;
    // Lowering the maximum kills no live particle; Emit just adds none until the count falls below
    // it.
    _particles.reserve(static_cast<std::size_t>(std::max(0, _settings.MaxParticles)));
}

void ParticleEffect::Awake() {
    _particles.reserve(static_cast<std::size_t>(std::max(0, _settings.MaxParticles)));
    if (_settings.PlayOnAwake) {
        Play();
    }
}

void ParticleEffect::Play() {
    WakeUpdate();
    // Seeded once: a later Play carries on the random sequence instead of repeating the first
    // burst, even with a fixed Seed.
    if (_random == 0) {
        _random = MixSeed(_settings.Seed != 0 ? _settings.Seed : ++s_seedCounter);
    }
    _emitting = _settings.EmissionRate > 0.0f && (_settings.Looping || _settings.Duration > 0.0f);
    _emitTime = 0.0f;
    _emitOwed = 0.0f;
    Emit(_settings.BurstCount);
}

void ParticleEffect::Stop() {
    _emitting = false;
}

float ParticleEffect::RandomRange(float min, float max) {
    // xorshift32: cheap, and good enough for sparks.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    float unit = static_cast<float>(_random >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * unit;
}

void ParticleEffect::Emit(int count) {
    const Transform& transform = GetTransform();
    Vector3 origin = transform.Position();
    Quaternion rotation = transform.Rotation();
    // Directions uniform over the spherical cap of the cone.
    float minCos = std::cos(Math::Clamp(_settings.SpreadAngle, 0.0f, 180.0f) * Math::Deg2Rad);
    std::size_t room = static_cast<std::size_t>(std::max(0, _settings.MaxParticles));
    for (int i = 0; i < count && _particles.size() < room; ++i) {
        // Equal steps of the cosine cover equal areas of a sphere, so an even draw does not crowd
        // the axis. A SpreadAngle of 60 draws from 0.5 to 1, one of 180 from -1 to 1.
        float cosTheta = RandomRange(minCos, 1.0f);
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = RandomRange(0.0f, 6.2831853f);
        Vector3 direction = rotation * Vector3{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        Vector3 offset{0.0f};
        if (_settings.Radius > 0.0f) {
            offset = Vector3{RandomRange(-1.0f, 1.0f), RandomRange(-1.0f, 1.0f), RandomRange(-1.0f, 1.0f)} *
                     _settings.Radius;
        }
        // Braces evaluate left to right, so speed is drawn before lifetime in a fixed order. The
        // floor under the lifetime keeps CollectInstances from dividing by zero.
        _particles.push_back({origin + offset,
                              direction * RandomRange(_settings.SpeedMin, _settings.SpeedMax), 0.0f,
                              std::max(1e-3f, RandomRange(_settings.LifetimeMin, _settings.LifetimeMax))});
        // Drawn only when asked for, so effects without variation fly as before.
        if (_settings.SizeVariation > 0.0f) {
            _particles.back().Size = 1.0f + RandomRange(-_settings.SizeVariation, _settings.SizeVariation);
        }
        if (_settings.ShadeVariation > 0.0f) {
            _particles.back().Shade = 1.0f + RandomRange(-_settings.ShadeVariation, _settings.ShadeVariation);
        }
    }
}

void ParticleEffect::Simulate(float delta) {
    if (delta <= 0.0f) {
        return;
    }
    // Held at 0 so that a long step under strong drag stops a particle instead of turning it back:
    // Drag 2 over 0.1 s leaves 0.8 of the velocity, over 1 s none.
    float damping = std::max(0.0f, 1.0f - _settings.Drag * delta);
    Vector3 fall{0.0f, -_settings.Gravity * delta, 0.0f};
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& particle = _particles[i];
        particle.Age += delta;
        if (particle.Age >= particle.Lifetime) {
            // The last particle fills the gap, which is cheap but loses the order. It has not been
            // aged in this step yet, so i stays where it is.
            particle = _particles.back();
            _particles.pop_back();
            continue;
        }
        particle.Velocity = particle.Velocity * damping + fall;
        particle.Position += particle.Velocity * delta;
        ++i;
    }
    if (_emitting) {
        _emitTime += delta;
        // Fractions carry over: 6 per second at 0.25 s owes 1.5, emits 1 and keeps 0.5, so the
        // next step emits 2. What Emit has no room for is dropped, not owed.
        _emitOwed += _settings.EmissionRate * delta;
        int due = static_cast<int>(_emitOwed);
        _emitOwed -= static_cast<float>(due);
        Emit(due);
        if (!_settings.Looping && _emitTime >= _settings.Duration) {
            _emitting = false;
        }
    }
}

void ParticleEffect::CollectInstances(std::vector<ParticleInstance>& out) const {
    const bool fades = _settings.GroundFade > 0.0f && _groundHeight != ParticleInstance::NoGround;
    const float ground = fades ? _groundHeight : ParticleInstance::NoGround;
    const float perMetre = fades ? 1.0f / _settings.GroundFade : 1.0f;
    for (const Particle& particle : _particles) {
        // Stays below 1, since Simulate removes a particle once Age reaches Lifetime.
        float t = particle.Age / particle.Lifetime;
        float size = (_settings.StartSize + (_settings.EndSize - _settings.StartSize) * t) * particle.Size;
        Color tint = _settings.ColorOverLife.Evaluate(t);
        tint.R = std::min(1.0f, tint.R * particle.Shade);
        tint.G = std::min(1.0f, tint.G * particle.Shade);
        tint.B = std::min(1.0f, tint.B * particle.Shade);
        out.push_back({particle.Position, size, tint, ground, perMetre});
    }
}

void ParticleEffect::Update() {
    if (IsAlive()) {
        Simulate(DeltaOf(GetContext()));
    }
    // Nothing to move and nothing to emit (most guns between shots, every gun
    // of the fallen) until the next Play.
    if (!IsAlive()) {
        SitOutUpdate();
    }
}

const std::vector<ParticleEffect*>& ParticleEffect::Enabled() {
    return detail::EnabledSet<ParticleEffect>::Global().Items();
}

void ParticleEffect::ReserveEnabled(std::size_t more) {
    detail::EnabledSet<ParticleEffect>::Global().Reserve(more);
}

void ParticleEffect::OnEnable() {
    detail::EnabledSet<ParticleEffect>::Global().Insert(this, _enabledSlot);
}

void ParticleEffect::OnDisable() {
    // Erase gets no pointer, only the slot that was passed to Insert, so nothing else may change
    // _enabledSlot in between.
    detail::EnabledSet<ParticleEffect>::Global().Erase(_enabledSlot);
}

}  // namespace Engine
