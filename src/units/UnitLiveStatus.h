#pragma once
// Whether a unit lives, was killed in the fight or was blown up. The first
// death wins: afterwards nothing changes the status or the recorded explosion.
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subscription.h"
#include "explosions/ExplosionData.h"

namespace Volley {

class UnitLiveStatus final {
public:
    enum class State : int { Alive = 0, Dead = 1, Exploded = 2 };

    UnitLiveStatus();
    UnitLiveStatus(const UnitLiveStatus&) = delete;
    UnitLiveStatus& operator=(const UnitLiveStatus&) = delete;

    const Engine::IReadOnlyReactiveProperty<State>& Status() const { return _status; }
    // True whenever the status is not Alive; turns true exactly once.
    const Engine::IReadOnlyReactiveProperty<bool>& IsDead() const { return _isDead; }
    // The explosion that blew the unit up; all zero unless the status is Exploded.
    const Volley::ExplosionData& ExplosionData() const { return _explosionData; }

    void Dead();
    // Stores the data before the status changes, so that whoever wakes on the
    // change already finds it.
    void Explode(const Volley::ExplosionData& data);

private:
    Engine::ReactiveProperty<State> _status{State::Alive};
    Engine::ReactiveProperty<bool> _isDead{false};
    Volley::ExplosionData _explosionData;
    Engine::Subscription _deriveIsDead;
};

}  // namespace Volley
