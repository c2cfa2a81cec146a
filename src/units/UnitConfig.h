#pragma once
// One unit kind's tuning, authored as a configuration asset and never changed
// at run time: speeds in m/s, durations in seconds, cost and power as integers.
#include "engine/content/Asset.h"

namespace Engine {
template <class T>
class AssetDescription;
}

namespace Volley {

class UnitConfig final : public Engine::Asset {
public:
    UnitConfig() = default;
    UnitConfig(float patrolMoveSpeed, float panicMoveSpeed, float rotatingIdleDuration, float panicDuration,
               int cost, int power, bool ignorePanic)
        : _patrolMoveSpeed(patrolMoveSpeed),
          _panicMoveSpeed(panicMoveSpeed),
          _rotatingIdleDuration(rotatingIdleDuration),
          _panicDuration(panicDuration),
          _cost(cost),
          _power(power),
          _ignorePanic(ignorePanic) {}

    // Agent speed while walking to a waypoint.
    float PatrolMoveSpeed() const { return _patrolMoveSpeed; }
    // Agent speed while fleeing.
    float PanicMoveSpeed() const { return _panicMoveSpeed; }
    // Length of the turn towards the waypoint's rotation (waiting and fighting).
    float RotatingIdleDuration() const { return _rotatingIdleDuration; }
    float PanicDuration() const { return _panicDuration; }
    // Price shown on the cost banner.
    int Cost() const { return _cost; }
    // Weight in the power balance.
    int Power() const { return _power; }
    bool IgnorePanic() const { return _ignorePanic; }

    static void Describe(Engine::AssetDescription<UnitConfig>& description);
    // The largest values content may author.
    static constexpr int MaxCost = 1000000000;
    static constexpr int MaxPower = 1000000;

private:
    float _patrolMoveSpeed = 0.0f;
    float _panicMoveSpeed = 0.0f;
    float _rotatingIdleDuration = 0.0f;
    float _panicDuration = 0.0f;
    int _cost = 0;
    int _power = 0;
    bool _ignorePanic = false;
};

}  // namespace Volley
