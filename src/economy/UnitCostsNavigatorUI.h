#pragma once
#include <span>

#include "engine/scene/Component.h"

namespace Engine {
class Template;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class MilitantUnit;

// The container of price banners on the main canvas; it holds nothing but
// banners.
class UnitCostsNavigatorUI final : public Engine::Component {
public:
    // A template whose root carries UnitCostBannerUI.
    void SetBannerTemplate(const Engine::Template* bannerTemplate) { _bannerTemplate = bannerTemplate; }

    // One banner per unit, in order, as children of this object.
    void ShowCosts(std::span<MilitantUnit* const> units);
    // Destroys every child (at the end of the frame).
    void HideCosts();

    static void Describe(Engine::ComponentDescription<UnitCostsNavigatorUI>& description);

private:
    const Engine::Template* _bannerTemplate = nullptr;
};

}  // namespace Volley
