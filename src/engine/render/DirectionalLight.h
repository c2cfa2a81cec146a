#pragma once
// DirectionalLight: sunlight shining along its transform's forward. The
// renderer lights with the first enabled light of the scene; surfaces get
// ambient + colour × intensity × max(0, n · -direction) of their base colour.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

class DirectionalLight final : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    // Light that reaches every surface, faces turned away included.
    const Color& Ambient() const { return _ambient; }
    void SetAmbient(const Color& ambient) { _ambient = ambient; }

    // Unit vector the light travels along (the transform's forward).
    Vector3 Direction() const;

    // The first enabled light of the scene, or nullptr.
    static DirectionalLight* FirstOf(const Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Color::White();
    float _intensity = 1.0f;
    Color _ambient = Color::Grey(0.35f);
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);
};

}  // namespace Engine
