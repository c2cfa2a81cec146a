#pragma once
// The player's one missile: a kinematic body that reports every collision it
// has and carries the strength of the explosion it causes. While inactive it
// reports nothing.
//
// A fast missile may pass through a thin wall between two physics steps, so
// every move made with SweepTo also casts a line from where it was to where
// it goes and reports the first thing crossed as a collision.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "explosions/ExplosionData.h"

namespace Engine {
template <class T>
class ComponentDescription;
}

namespace Volley {

class Missile final : public Engine::Component, public Engine::ICollisionListener {
public:
    // The missile's own physics layer: the sweep never hits the missile itself.
    static constexpr int Layer = 9;

    // Every collision of the missile's body; valid during the call only.
    // Never replaced; a collision nobody listens to is dropped.
    Engine::Subject<Engine::Collision> OnCollide;

    // Point = `point`; radius, force and lift from the authored data.
    ExplosionData GetExplosionData(const Engine::Vector3& point) const;
    const ExplosionData& AuthoredExplosion() const { return _explosionData; }
    void SetExplosionData(const ExplosionData& data) { _explosionData = data; }

    // Moves to the pose, reporting a collision if the line from the old
    // position to the new one crosses a collider the missile meets.
    void SweepTo(const Engine::Vector3& position, const Engine::Quaternion& rotation);

    void OnCollisionEnter(const Engine::Collision& collision) override { OnCollide.OnNext(collision); }

    static void Describe(Engine::ComponentDescription<Missile>& description);

private:
    // The layers that collide with the missile's own, without its own.
    uint32_t SweepMask() const;

    ExplosionData _explosionData;
    Engine::ContactPoint _sweepContact;
};

}  // namespace Volley
