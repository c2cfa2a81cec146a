#include "economy/UnitsPowerBalanceUI.h"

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
}

void UnitsPowerBalanceUI::UpdateBar(float factor) {
    if (!_playerBar) {
        return;
    }
    // The accessors capture only `this` and the start value, so they fit in
    // std::function without a heap block; both tweens are owned by this
    // component and die with it.
    Engine::Tweens::To(
        *this, [this] { return _playerBar ? _playerBar->FillAmount() : 0.0f; },
        [this](const float& amount) {
            if (_playerBar) {
                _playerBar->SetFillAmount(amount);
            }
        },
        factor, _animationDuration)
        .SetEase(Engine::Ease::InCubic)
        .SetUpdate(true);
    // The numbers count from where the bar stands before this animation moves it.
    const float from = _playerBar->FillAmount();
    Engine::Tweens::To(
        *this, [from] { return from; }, [this](const float& shown) { ShowPercentages(shown); }, factor,
        _animationDuration)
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
