/*
 * Hands one blast to the impact service, the effect service and then the subscribers, keeping no
 * copy itself.
 */
#include "explosions/ExplosionService.h"

#include "explosions/ExplosionImpactService.h"
#include "explosions/ExplosionPresenterService.h"

namespace Volley {

void ExplosionService::CreateExplosion(ExplosionData data) {
    _explosionImpact.ImpactWithExplosion(data);
    _explosionPresenter.PlayExplosion(data);
    _onExplosion.OnNext(data);
}

}  // namespace Volley
