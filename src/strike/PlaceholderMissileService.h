#pragma once
// PLACEHOLDER for the missile service: only the two things units read, whether
// a missile is in flight and where it is, both settable. Replaced by the
// service that owns, spawns, moves and hides the player's missile.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Volley {

class PlaceholderMissileService final : public Engine::Component {
public:
    // Whether a missile is in flight.
    bool IsActive() const { return _isActive; }
    void SetActive(bool active) { _isActive = active; }
    // The missile's world position.
    const Engine::Vector3& Position() const { return _position; }
    void SetPosition(const Engine::Vector3& position) { _position = position; }

private:
    bool _isActive = false;
    Engine::Vector3 _position{0.0f};
};

}  // namespace Volley
