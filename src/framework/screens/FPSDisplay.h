#pragma once
// Shows the smoothed real frame time and frame rate in the top-left corner
// with the debug GUI: "16.7 ms (60 fps)". The average ignores the time scale.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Gantry {

class FPSDisplay final : public Engine::Component {
public:
    Engine::Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};

    float FrameTime() const { return _frameTime; }
    // The label as drawn: frame time in ms with one decimal, rate rounded.
    std::string LabelText() const;
    // Font size and label height for a screen `screenHeight` pixels high.
    static int LabelHeight(int screenHeight) { return (screenHeight * 2) / 100; }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    float _frameTime = 0.0f;
};

}  // namespace Gantry
