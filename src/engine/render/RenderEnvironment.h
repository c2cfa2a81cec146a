#pragma once
// RenderEnvironment: a scene's own look (sky, fog, shadows). The renderer
// draws a scene with the settings of its first enabled environment, and
// with its own Renderer::Settings() when the scene has none, so every
// renderer of a scene (the window, screenshots, benchmarks) draws it alike.
#include <cstddef>

#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace Engine {

class RenderEnvironment final : public Component {
public:
    RenderSettings& Settings() { return _settings; }
    const RenderSettings& Settings() const { return _settings; }

    // The first enabled environment of the scene, or nullptr.
    static RenderEnvironment* FirstOf(const Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderSettings _settings;
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);
};

}  // namespace Engine
