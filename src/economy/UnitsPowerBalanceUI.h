#pragma once
// The bar of how the level's power is split: the player's share fills the
// bar, and two percentages (player's, enemy's) always add up to 100. Follows
// UnitsBalanceService::PlayerToEnemyFactor and animates to each new value in
// real time, so it keeps its pace during slow motion. A new level's balance
// is shown at once, from the level's first frame.
#include <cstdint>

#include "engine/di/IInjectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Image;
class Text;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class UnitsBalanceService;

class UnitsPowerBalanceUI final : public Engine::Component, public Engine::IInjectable {
public:
    void Setup(Engine::Image& playerBar, float animationDuration, Engine::Text& playerText,
               Engine::Text& enemyText);

    // Subscribes to the balance service: the bar goes to the current factor
    // at once and then to every new one, for as long as this object lives;
    // a level's first factor (LevelFactor) is shown without animation.
    void Inject(Engine::Container& container) override;

    // Animates bar and percentages to `factor` (0..1) over the animation
    // duration. Earlier animations still running keep running beside it.
    void UpdateBar(float factor);

    // The player's whole percentage for a share f: f × 100 rounded half to
    // even (0.125 → 12, 0.375 → 38).
    static int PlayerPercent(float factor);

    static void Describe(Engine::ComponentDescription<UnitsPowerBalanceUI>& description);

    // Shows `factor` at once and stops the animations still running.
    void ShowLevel(float factor);

private:
    void ShowPercentages(float factor);

    Engine::Ref<Engine::Image> _playerBar;
    float _animationDuration = 0.5f;
    Engine::Ref<Engine::Text> _playerTextMesh;
    Engine::Ref<Engine::Text> _enemyTextMesh;
    UnitsBalanceService* _balanceService = nullptr;
    // Bumped by ShowLevel; an animation started under an older value writes nothing.
    uint32_t _generation = 0;
};

}  // namespace Volley
