#pragma once
#include "engine/di/IInjectable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "explosions/IExplodeInteractable.h"

namespace Volley {

class ExplosionService;

// An explosive piece of scenery (a barrel, a fuel tank). The first blast that
// reaches it throws it and lights its fuse; when the fuse has burnt down it
// explodes where it then lies, with its own strength, and disappears. Later
// blasts only throw it, so a chain of props always ends and each explodes at
// most once. Needs a Rigidbody on its own object; without one it ignores
// blasts altogether.
//
//   intact ──hit──▶ fuse burning (IsExploded) ──delay──▶ exploded (inactive)
class ExplodeDynamicProps final : public Engine::Component,
                                  public Engine::IInjectable,
                                  public IExplodeInteractable {
public:
    void Inject(Engine::Container& container) override;

    void Explode(ExplosionData data) override;
    // Sets the prop's own explosion off now, at its current position, and
    // deactivates it. Without an ExplosionService it only deactivates.
    void ExpodeInternal();
    // Waits the delay in game time (so slow motion stretches the fuse), then
    // ExpodeInternal. Stops for good if the object is deactivated first.
    Engine::Routine DelayExplode();

    // True from the first hit on; never reset.
    bool IsExploded() const { return _isExploded; }

    // Strength of the prop's own explosion; its Point is replaced when it goes off.
    const ExplosionData& GetExplosionData() const { return _explosionData; }
    void SetExplosionData(const ExplosionData& data) { _explosionData = data; }
    // Seconds of game time between the first hit and the explosion.
    float ExplosionDelay() const { return _explosionDelay; }
    void SetExplosionDelay(float seconds) { _explosionDelay = seconds; }
    void SetExplosionService(ExplosionService* service) { _explosionService = service; }

private:
    ExplosionData _explosionData{};
    float _explosionDelay = 0.5f;
    ExplosionService* _explosionService = nullptr;
    bool _isExploded = false;
};

}  // namespace Volley
