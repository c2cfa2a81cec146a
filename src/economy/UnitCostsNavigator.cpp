/*
 * Floats price banners over living enemy units. The service gathers the current level's living
 * enemies and hands them to the container, which instantiates one child banner for each. A banner
 * then follows its unit in a routine of its own, storing the projected screen point, depth
 * included, as its position. The container's late update reads those depths and the content
 * rectangles to fade out banners covered by nearer ones, so it relies on the follow step having
 * run first in the frame.
 */
#include <algorithm>
#include <cmath>

#include "economy/UnitCostBannerUI.h"
#include "economy/UnitCostsNavigatorService.h"
#include "economy/UnitCostsNavigatorUI.h"
#include "engine/content/ComponentDescription.h"
#include "engine/core/EngineContext.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/Level.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelUnits.h"
#include "units/MilitantUnit.h"
#include "units/UnitConfig.h"

namespace Volley {

void UnitCostsNavigatorService::Show() {
    Level* level = _levelBuilder.CurrentLevel();
    if (level == nullptr) {
        return;
    }
    // A snapshot: the live view re-reads who is alive on every pass.
    auto units = _units.Borrow();
    level->EnemyLevelUnits().GetAliveUnits().ForEach(
        [&units](MilitantUnit& unit) { units->push_back(&unit); });
    _navigatorUI.ShowCosts(*units);
}

void UnitCostsNavigatorService::Hide() {
    _navigatorUI.HideCosts();
}

void UnitCostsNavigatorUI::ShowCosts(std::span<MilitantUnit* const> units) {
    if (_bannerTemplate == nullptr) {
        return;
    }
    for (MilitantUnit* unit : units) {
        Engine::GameObject& banner = GetScene().Instantiate(*_bannerTemplate, &GetTransform());
        if (auto* cost = banner.GetComponent<UnitCostBannerUI>()) {
            cost->SetCost(*unit);
        }
    }
}

void UnitCostsNavigatorUI::Describe(Engine::ComponentDescription<UnitCostsNavigatorUI>& description) {
    description.Field("_bannerTemplate", &UnitCostsNavigatorUI::_bannerTemplate).Required();
}

void UnitCostsNavigatorUI::HideCosts() {
    Engine::Transform& transform = GetTransform();
    // Counting upwards works because destruction waits for the end of the frame: the children keep
    // their indices while this loop runs.
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        GetScene().Destroy(transform.GetChild(i).GetGameObject());
    }
}

void UnitCostsNavigatorUI::LateUpdate() {
    Engine::Transform& transform = GetTransform();
    auto banners = _banners.Borrow();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        if (auto* banner = transform.GetChild(i).GetGameObject().GetComponent<UnitCostBannerUI>()) {
            banners->push_back(banner);
        }
    }
    // Nearest first, so that by the time a banner is tested, _shown already holds every nearer one
    // that stayed visible.
    std::sort(banners->begin(), banners->end(),
              [](const UnitCostBannerUI* a, const UnitCostBannerUI* b) { return a->Depth() < b->Depth(); });
    _shown.clear();
    const float seconds = GetContext().Get<Engine::Time>().UnscaledDelta();
    for (UnitCostBannerUI* banner : *banners) {
        // A banner whose content is off neither fades nor covers others; its alpha stays as it
        // was.
        if (!banner->IsInView()) {
            continue;
        }
        const Engine::UiRect rect = banner->ContentRect();
        const bool covered = std::any_of(_shown.begin(), _shown.end(), [&rect](const Engine::UiRect& nearer) {
            return rect.Overlaps(nearer);
        });
        banner->FadeTowards(!covered, seconds);
        // Only an uncovered banner can cover others. If A overlaps B and B overlaps C, but A does
        // not reach C, then B fades while A and C both stay.
        if (!covered) {
            _shown.push_back(rect);
        }
    }
}

std::string UnitCostBannerUI::ToText(float cost) {
    // "0.###" of the quotient, taken in 32-bit float.
    if (cost >= 1000000.0f) {
        return Engine::NumberText::Fixed(cost / 1000000.0f, 0, 3) + "m$";
    }
    if (cost >= 1000.0f) {
        return Engine::NumberText::Fixed(cost / 1000.0f, 0, 3) + "k$";
    }
    return Engine::NumberText::Fixed(cost, 0, 3) + "$";
}

float UnitCostBannerUI::ContentScaleAt(float depth) const {
    // With the default scales 0.6 and 1.2 and distance 60, depth 30 gives t = 0.5 and a scale of
    // 0.9. Negative depths clamp to the near scale; a distance of zero or less skips the division
    // and takes the far scale.
    const float t = _distance > 0.0f ? std::clamp(depth / _distance, 0.0f, 1.0f) : 1.0f;
    return _minMaxContentScale.y + (_minMaxContentScale.x - _minMaxContentScale.y) * t;
}

float UnitCostBannerUI::Depth() const {
    // AlignStep stores the whole screen point as the position, so z is the camera depth rather
    // than a place in the world.
    return GetTransform().Position().z;
}

bool UnitCostBannerUI::IsInView() const {
    return _content && _content->GetGameObject().ActiveSelf();
}

Engine::UiRect UnitCostBannerUI::ContentRect() const {
    return _content ? _content->ScreenRect() : Engine::UiRect{};
}

float UnitCostBannerUI::Alpha() const {
    return _group ? _group->Alpha() : (IsInView() ? 1.0f : 0.0f);
}

void UnitCostBannerUI::FadeTowards(bool shown, float seconds) {
    // Switching the content off also makes IsInView false; AlignStep switches it on again at its
    // next step if the unit is in front of the camera, and the overlap is then judged anew.
    if (!_group) {
        if (_content) {
            _content->GetGameObject().SetActive(shown);
        }
        return;
    }
    // A frame of 0.03 s moves alpha by 0.2, so a full fade takes five such frames. The clamps
    // below stop a long frame from overshooting.
    const float step = seconds / FadeSeconds;
    const float alpha = _group->Alpha();
    _group->SetAlpha(shown ? std::min(1.0f, alpha + step) : std::max(0.0f, alpha - step));
}

void UnitCostBannerUI::Describe(Engine::ComponentDescription<UnitCostBannerUI>& description) {
    description.Field("_textMesh", &UnitCostBannerUI::_textMesh)
        .Required()
        .Field("_content", &UnitCostBannerUI::_content)
        .Required()
        .Field("_minMaxContentScale", &UnitCostBannerUI::_minMaxContentScale)
        .Field("_distance", &UnitCostBannerUI::_distance)
        .Field("_group", &UnitCostBannerUI::_group);
}

void UnitCostBannerUI::SetCost(MilitantUnit& unit) {
    _unit = unit;
    if (_textMesh) {
        _textMesh->SetString(ToText(static_cast<float>(unit.Config().Cost())));
    }
    // The banner is passed as a parameter, not captured: the lambda object is a temporary, and a
    // coroutine resumed after it is gone could not read its captures. The loop has no exit of its
    // own, and each SetCost call starts another.
    Engine::StartRoutine(*this, [](UnitCostBannerUI& banner) -> Engine::Routine {
        for (;;) {
            banner.AlignStep();
            co_await Engine::NextFrame{};
        }
    }(*this));
}

void UnitCostBannerUI::AlignStep() {
    // The main camera of the banner's own scene, not of whichever scene is newest.
    Engine::Camera* camera = Engine::Camera::MainOf(GetScene());
    // With no unit or no main camera, the banner keeps its last position, scale and visibility.
    if (!_unit || camera == nullptr) {
        return;
    }
    const Engine::Vector3 above = _unit->GetTransform().Position() + Engine::Vector3(0.0f, 2.0f, 0.0f);
    const Engine::Vector3 screen = camera->WorldToScreenPoint(above);
    if (_content) {
        // Points behind the camera have a depth of zero or less, and their banners are hidden.
        _content->GetGameObject().SetActive(screen.z > 0.0f);
        _content->GetTransform().SetLocalScale(Engine::Vector3(ContentScaleAt(screen.z)));
    }
    // On the camera's depth plane the projection has no screen point; a
    // non-finite position would poison the banner's layout until the next step.
    if (std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(screen.z)) {
        GetTransform().SetPosition(screen);
    }
}

}  // namespace Volley
