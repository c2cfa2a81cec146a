#pragma once
#include <memory>
#include <vector>

#include "engine/di/IInjectable.h"
#include "engine/scene/Component.h"
#include "explosions/ExplosionData.h"
#include "units/UnitsSquad.h"

namespace Engine {
class Transform;
}

namespace Volley {

class ExplosionService;

// A developer's keyboard bench for the army: starts its squads, sets off an
// explosion at a marker on E, slows time to the authored scale on A and
// restores it on D (D wins when both come in one frame).
class TestNavigator final : public Engine::Component, public Engine::IInjectable {
public:
    void Inject(Engine::Container& container) override;

    void SetSquads(std::vector<UnitsSquad::Data> squads);
    const std::vector<std::unique_ptr<UnitsSquad>>& Squads() const { return _squads; }
    void SetTimeScale(float timeScale) { _timeScale = timeScale; }
    // Without a marker (or without the service) E does nothing.
    void SetExplosionPoint(Engine::Transform* point) { _explosionPoint = point; }
    void SetExplosionData(const ExplosionData& data) { _explosionData = data; }
    void SetExplosionService(ExplosionService* service) { _explosionService = service; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<std::unique_ptr<UnitsSquad>> _squads;
    float _timeScale = 0.1f;
    Engine::Transform* _explosionPoint = nullptr;
    ExplosionData _explosionData{};
    ExplosionService* _explosionService = nullptr;
};

}  // namespace Volley
