#pragma once
// MissileTrail: the smoke the missile leaves behind it. The missile's object
// is hidden between strikes; each time it is shown again the trail starts
// afresh, so the smoke of the last flight does not hang where it ended.
#include "engine/scene/Component.h"

namespace Engine {
class ParticleEffect;
}

namespace Volley {

class MissileTrail final : public Engine::Component {
public:
    void SetSmoke(Engine::ParticleEffect& smoke) { _smoke = &smoke; }

protected:
    void OnEnable() override;

private:
    Engine::ParticleEffect* _smoke = nullptr;
};

}  // namespace Volley
