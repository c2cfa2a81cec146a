#include "economy/UnitsPowerBalanceUI.h"

#include <cstdint>
#include <cstdio>

#include "economy/UnitsBalanceService.h"
#include "engine/content/ComponentDescription.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Volley {

void UnitsPowerBalanceUI::Setup(Engine::Image& playerBar, float animationDuration, Engine::Text& playerText,
                                Engine::Text& enemyText) {
    _playerBar = playerBar;
    _animationDuration = animationDuration;
    _playerTextMesh = playerText;
    _enemyTextMesh = enemyText;
}

void UnitsPowerBalanceUI::Inject(Engine::Container& container) {
    _balanceService = &container.Resolve<UnitsBalanceService>();
    _balanceService->PlayerToEnemyFactor.Subscribe([this](const float& factor) { UpdateBar(factor); })
        .AddTo(GetGameObject());
    _balanceService->LevelFactor.Subscribe([this](const float& factor) { ShowLevel(factor); })
        .AddTo(GetGameObject());
}

void UnitsPowerBalanceUI::ShowLevel(float factor) {
    // Animations still running belong to the level before: they stop writing.
    ++_generation;
    if (_playerBar) {
        _playerBar->SetFillAmount(factor);
    }
    ShowPercentages(factor);
}

void UnitsPowerBalanceUI::UpdateBar(float factor) {
    if (!_playerBar) {
        return;
    }
    // The accessors capture only `this` with the start value or the
    // generation, so they fit in std::function without a heap block; both
    // tweens are owned by this component and die with it.
    const uint32_t generation = _generation;
    Engine::Tweens::To(
        *this, [this] { return _playerBar ? _playerBar->FillAmount() : 0.0f; },
        [this, generation](const float& amount) {
            if (_playerBar && generation == _generation) {
                _playerBar->SetFillAmount(amount);
            }
        },
        factor, _animationDuration)
        .SetEase(Engine::Ease::InCubic)
        .SetUpdate(true);
    // The numbers count from where the bar stands before this animation moves it.
    const float from = _playerBar->FillAmount();
    Engine::Tweens::To(
        *this, [from] { return from; },
        [this, generation](const float& shown) {
            if (generation == _generation) {
                ShowPercentages(shown);
            }
        },
        factor, _animationDuration)
        .SetEase(Engine::Ease::InCubic)
        .SetUpdate(true);
}

int UnitsPowerBalanceUI::PlayerPercent(float factor) {
    return Engine::Math::RoundToInt(factor * 100.0f);
}

void UnitsPowerBalanceUI::ShowPercentages(float factor) {
    const int player = PlayerPercent(factor);
    // Written into a fixed buffer: the texts change every frame of an animation.
    char text[16];
    if (_playerTextMesh) {
        std::snprintf(text, sizeof text, "%d%%", player);
        _playerTextMesh->SetString(text);
    }
    if (_enemyTextMesh) {
        std::snprintf(text, sizeof text, "%d%%", 100 - player);
        _enemyTextMesh->SetString(text);
    }
}

void UnitsPowerBalanceUI::Describe(Engine::ComponentDescription<UnitsPowerBalanceUI>& description) {
    description.Field("_playerBar", &UnitsPowerBalanceUI::_playerBar)
        .Required()
        .Field("_animationDuration", &UnitsPowerBalanceUI::_animationDuration)
        .Field("_playerTextMesh", &UnitsPowerBalanceUI::_playerTextMesh)
        .Required()
        .Field("_enemyTextMesh", &UnitsPowerBalanceUI::_enemyTextMesh)
        .Required();
}

}  // namespace Volley
