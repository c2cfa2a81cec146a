#pragma once
#include "engine/rx/Subject.h"
#include "explosions/ExplosionData.h"

namespace Volley {

class ExplosionImpactService;
class ExplosionPresenterService;

// The one way to make an explosion happen: the impact first (synchronous, so
// deaths are recorded when this returns), then the effect.
class ExplosionService final {
public:
    ExplosionService(ExplosionImpactService& explosionImpact, ExplosionPresenterService& explosionPresenter)
        : _explosionImpact(explosionImpact), _explosionPresenter(explosionPresenter) {}

    void CreateExplosion(ExplosionData data);

    // Every explosion, after its impact and effect (the game's sound follows it).
    const Engine::IObservable<ExplosionData>& OnExplosion() const { return _onExplosion; }

private:
    Engine::Subject<ExplosionData> _onExplosion;
    ExplosionImpactService& _explosionImpact;
    ExplosionPresenterService& _explosionPresenter;
};

}  // namespace Volley
