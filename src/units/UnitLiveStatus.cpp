/*
 * Both ways to die check _isDead, which a subscription derives from _status, before writing
 * _status.
 */
#include "units/UnitLiveStatus.h"

namespace Volley {

// _deriveIsDead is declared last, so it subscribes after both properties exist and ends before
// they are destroyed.
UnitLiveStatus::UnitLiveStatus()
    : _deriveIsDead(
          _status.Subscribe([this](const State& status) { _isDead.SetValue(status != State::Alive); })) {}

void UnitLiveStatus::Dead() {
    if (_isDead.Value()) {
        return;
    }
    _status.SetValue(State::Dead);
}

void UnitLiveStatus::Explode(const Volley::ExplosionData& data) {
    if (_isDead.Value()) {
        return;
    }
    _explosionData = data;
    _status.SetValue(State::Exploded);
}

}  // namespace Volley
