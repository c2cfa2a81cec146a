#pragma once
// Where a gun's tracer flies: before each shot the tracer turns from its
// muzzle toward the body of what the gun shoots, and its sparks live only
// as long as the fastest takes to reach it, so none flies on past the
// target. With no target, or once the target is gone, the tracer flies down
// the barrel as authored.
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/ParticleSettings.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Collider;
class GameObject;
class ParticleEffect;
class Transform;
}  // namespace Engine

namespace Volley {

class TracerAim {
public:
    // Metres above a target's origin aimed at when it has no body to aim at.
    static constexpr float BodyHeight = 1.0f;
    // Longest a spark may live to reach a far target, seconds.
    static constexpr float MaxFlightSeconds = 1.5f;

    // The target's hit box (or first solid collider) is looked up once, at
    // the first shot at it.
    void SetTarget(Engine::Transform& target);
    void ClearTarget();
    // Asks `target` for the target before each shot and aims there as
    // SetTarget would; a null answer keeps the last aim. For a gun re-aimed
    // far more often than it fires.
    void AimAtEachShot(std::function<Engine::Transform*()> target) { _source = std::move(target); }
    // The point aimed at now; false with no living target.
    bool AimPoint(Engine::Vector3& point) const;

    // Aims `tracer` and plays it. Its settings are read on the first shot
    // and kept as the authored ones.
    void Fire(Engine::ParticleEffect& tracer);

private:
    // The body aimed at, looked up on first use; null for none.
    const Engine::Collider* Body() const;

    std::function<Engine::Transform*()> _source;
    Engine::Ref<Engine::GameObject> _target;
    mutable Engine::Ref<Engine::Collider> _body;
    mutable bool _bodyFound = false;
    Engine::ParticleSettings _authored;
    Engine::Quaternion _authoredRotation{Engine::Math::Identity};
    bool _authoredKept = false;
};

}  // namespace Volley
