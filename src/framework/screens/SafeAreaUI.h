#pragma once
// Fits its panel to the screen's safe area once, a frame after start, and
// gives the optional fillers the strips above and below. The panel keeps the
// screen's left edge and stops at the safe area's right edge. Later changes
// of orientation or safe area are not followed.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
}

namespace Gantry {

class SafeAreaUI final : public Engine::Component {
public:
    void SetFillers(Engine::RectTransform* top, Engine::RectTransform* bottom) {
        _top = top;
        _bottom = bottom;
    }

    // The fitting itself: anchors of the panel and the fillers from the safe area.
    void Fit();
    static void ChangeRectTransformAnchors(Engine::RectTransform* rect, const Engine::Vector2& min,
                                           const Engine::Vector2& max);

protected:
    void Start() override;

private:
    Engine::RectTransform* _top = nullptr;
    Engine::RectTransform* _bottom = nullptr;
};

}  // namespace Gantry
