#pragma once
#include "engine/app/IPlatform.h"

namespace Engine {

class ScriptedInputSource;

// No window, no clock: every frame lasts exactly 1/60 s and runs as fast as
// the machine allows, so runs with the same seed and input repeat exactly.
// Input, if any, comes from a script stepped once per frame.
class HeadlessPlatform final : public IPlatform {
public:
    static constexpr float FrameDelta = 1.0f / 60.0f;

    void SetScript(ScriptedInputSource* script) { _script = script; }

    void PollEvents(Application& application) override;
    float NextFrameDelta() override { return FrameDelta; }
    bool IsHeadless() const override { return true; }
    Vector2 ScreenSize() const override { return {720.0f, 1280.0f}; }
    void EndFrame(Application&) override {}

private:
    ScriptedInputSource* _script = nullptr;
};

}  // namespace Engine
