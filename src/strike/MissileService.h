#pragma once
// Owns the one missile: shows it at a spawn point, carries it, hides it.
// The panic service asks it whether a missile is in flight and where.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "units/IPanicSource.h"

namespace Engine {
class Transform;
}

namespace Volley {

class Missile;

class MissileService final : public Engine::Component, public IPanicSource {
public:
    void SetMissile(Missile& missile) { _missile = &missile; }
    Missile& GetMissile() const { return *_missile; }

    // The missile's own active flag, whatever its parents': true from Spawn to Hide.
    bool IsActive() const override;
    // The missile's world position.
    Engine::Vector3 Position() const override;

    // Activates the missile (or keeps it active) and puts it on the spawn point's pose.
    void Spawn(const Engine::Transform& missileSpawnPoint);
    void Hide();
    // Carries the missile to the pose; see Missile::SweepTo.
    void Move(const Engine::Vector3& position, const Engine::Quaternion& rotation);

private:
    Missile* _missile = nullptr;
};

}  // namespace Volley
