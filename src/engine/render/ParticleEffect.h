#pragma once
// ParticleEffect: bursts and streams of short-lived, camera-facing particles
// (fire, smoke, muzzle flashes), simulated on game time in Update, so slow
// motion slows them too. Memory for MaxParticles is reserved when the effect
// wakes or its settings change, never while it runs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleInstance.h"
#include "engine/render/ParticleSettings.h"
#include "engine/scene/Component.h"

namespace Engine {

class ParticleEffect final : public Component {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(const ParticleSettings& settings) : _settings(settings) {}

    const ParticleSettings& Settings() const { return _settings; }
    void SetSettings(const ParticleSettings& settings);

    // Emits the burst now and starts the timed emission, from the current pose.
    void Play();
    // Ends emission; live particles run out their lives.
    void Stop();
    // Removes the live particles at once.
    void Clear() { _particles.clear(); }
    // The height of the ground that the particles fade towards (GroundFade); none until set.
    void SetGround(float height) { _groundHeight = height; }
    void ClearGround() { _groundHeight = ParticleInstance::NoGround; }

    bool IsEmitting() const { return _emitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    std::size_t ParticleCount() const { return _particles.size(); }

    // Advances the particles by `delta` seconds (Update does this with the game delta).
    void Simulate(float delta);
    // Appends what the backend draws for the live particles.
    void CollectInstances(std::vector<ParticleInstance>& out) const;

    // Every effect that is active and enabled, of every scene.
    static const std::vector<ParticleEffect*>& Enabled();
    // Room in Enabled for `more` effects beyond those enabled now, for
    // effects made idle that will be enabled in play.
    static void ReserveEnabled(std::size_t more);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Particle {
        Vector3 Position;
        Vector3 Velocity;
        float Age;
        float Lifetime;
        // This particle's own size and brightness, as factors around 1.
        float Size = 1.0f;
        float Shade = 1.0f;
    };

    void Emit(int count);
    float RandomRange(float min, float max);

    // Read first by every update: an idle effect (a dead soldier's muzzle
    // flash) is passed over without touching its settings.
    std::vector<Particle> _particles;
    bool _emitting = false;
    ParticleSettings _settings;
    float _emitTime = 0.0f;
    float _emitOwed = 0.0f;
    uint32_t _random = 0;
    float _groundHeight = ParticleInstance::NoGround;
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);
};

}  // namespace Engine
