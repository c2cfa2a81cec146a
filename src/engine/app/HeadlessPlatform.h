#pragma once
#include "engine/app/IPlatform.h"

namespace Engine {

// No window, no clock: every frame lasts exactly 1/60 s and runs as fast as
// the machine allows, so runs with the same seed and input repeat exactly.
class HeadlessPlatform final : public IPlatform {
public:
    static constexpr float FrameDelta = 1.0f / 60.0f;

    void PollEvents(Application&) override {}
    float NextFrameDelta() override { return FrameDelta; }
    bool IsHeadless() const override { return true; }
    void EndFrame(Application&) override {}
};

}  // namespace Engine
