#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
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

    static void Describe(Engine::ComponentDescription<UnitCostBannerUI>& description);

private:
    void AlignStep();

    Engine::Ref<Engine::Text> _textMesh;
    Engine::Ref<Engine::RectTransform> _content;
    Engine::Vector2 _minMaxContentScale{0.6f, 1.2f};
    float _distance = 60.0f;
    Engine::Ref<MilitantUnit> _unit;
};

}  // namespace Volley
