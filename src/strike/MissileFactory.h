#pragma once
#include "engine/scene/Component.h"

namespace Volley {

class Missile;

// Hands out the one authored missile; creates nothing.
class MissileFactory final : public Engine::Component {
public:
    void SetMissile(Missile& missile) { _missile = &missile; }
    void SetMissilePointer(Missile* missile) { _missile = missile; }
    Missile* CreateMissile() const { return _missile; }

private:
    Missile* _missile = nullptr;
};

}  // namespace Volley
