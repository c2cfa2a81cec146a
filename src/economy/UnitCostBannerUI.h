#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiRect.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
class Text;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class MilitantUnit;

// One price banner that floats over its unit on the screen, shrinking with
// the unit's distance from the camera.
class UnitCostBannerUI final : public Engine::Component {
public:
    void SetTextMesh(Engine::Text& text) { _textMesh = text; }
    // The visible part, shown, hidden and scaled.
    void SetContent(Engine::RectTransform& content) { _content = content; }
    // x: scale at and beyond Distance metres of camera depth; y: scale at depth 0.
    void SetMinMaxContentScale(const Engine::Vector2& scale) { _minMaxContentScale = scale; }
    void SetDistance(float distance) { _distance = distance; }

    // Labels `unit` with its price and starts following it, this frame first.
    void SetCost(MilitantUnit& unit);

    // 1500 → "1.5k$", 2 500 000 → "2.5m$", 999 → "999$" (invariant, at most
    // three decimals, no trailing zeros).
    static std::string ToText(float cost);

    // The content's scale at a camera depth.
    float ContentScaleAt(float depth) const;

    // Camera depth of the unit's label point, as of the last step.
    float Depth() const;
    // Whether the content shows at all (its unit is in front of the camera).
    bool IsInView() const;
    Engine::UiRect ContentRect() const;
    // Moves the banner's alpha towards fully shown or faded out, at the fade
    // speed, over `seconds` of real time. Without a canvas group the banner
    // shows or hides at once.
    void FadeTowards(bool shown, float seconds);
    float Alpha() const;

    // Seconds a banner takes to fade out completely, or back in.
    static constexpr float FadeSeconds = 0.15f;

    static void Describe(Engine::ComponentDescription<UnitCostBannerUI>& description);

private:
    void AlignStep();

    Engine::Ref<Engine::Text> _textMesh;
    Engine::Ref<Engine::RectTransform> _content;
    Engine::Vector2 _minMaxContentScale{0.6f, 1.2f};
    float _distance = 60.0f;
    Engine::Ref<MilitantUnit> _unit;
    Engine::Ref<Engine::CanvasGroup> _group;
};

}  // namespace Volley
