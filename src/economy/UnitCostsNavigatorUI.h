#pragma once
#include <span>
#include <vector>

#include "engine/core/ScratchBuffer.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {
class Template;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class MilitantUnit;
class UnitCostBannerUI;

// The container of price banners on the main canvas; it holds nothing but
// banners. Where banners overlap on the screen, the nearest stays and those
// behind it fade out, so a squad in formation does not pile its prices into
// an unreadable heap.
class UnitCostsNavigatorUI final : public Engine::Component {
public:
    // A template whose root carries UnitCostBannerUI.
    void SetBannerTemplate(const Engine::Template* bannerTemplate) { _bannerTemplate = bannerTemplate; }

    // One banner per unit, in order, as children of this object.
    void ShowCosts(std::span<MilitantUnit* const> units);
    // Destroys every child (at the end of the frame).
    void HideCosts();

    static void Describe(Engine::ComponentDescription<UnitCostsNavigatorUI>& description);

protected:
    // After the banners have followed their units this frame.
    void LateUpdate() override;

private:
    const Engine::Template* _bannerTemplate = nullptr;
    // Reused every frame, so that a steady frame allocates nothing; the
    // banners are taken afresh each frame, as HideCosts destroys them.
    Engine::ScratchBuffer<UnitCostBannerUI*> _banners;
    std::vector<Engine::UiRect> _shown;
};

}  // namespace Volley
