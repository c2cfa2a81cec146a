#pragma once
// Material: named float and colour parameters that the lit shader reads.
// Honoured by the renderer:
//   "_BaseColor" (colour, white)    surface colour before lighting;
//   "_Saturation" (float, 1)        1 keeps the colour, 0 leaves its luminance (grey);
//   "_Emission" (colour, black)     added after lighting, unaffected by light and shade.
// Other names are stored and read back, so content may carry parameters the
// renderer does not use yet. Names resolve to ids once (PropertyToId) so that
// per-frame writes do no string work.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Color.h"

namespace Engine {

class Material {
public:
    static constexpr int BaseColorId = 0;
    static constexpr int SaturationId = 1;
    static constexpr int EmissionId = 2;

    // The same id for the same name for the whole run; new names get new ids.
    static int PropertyToId(std::string_view name);

    explicit Material(std::string name = "Material") : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToId(name), value); }
    // The stored colour, or `fallback` when the material has none by that id.
    Color GetColor(int id, const Color& fallback = Color::Black()) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
    float GetFloat(int id, float fallback = 0.0f) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }

    bool HasProperty(int id) const;

    // The parameters the renderer honours, read every frame.
    const Color& BaseColor() const { return _baseColor; }
    float Saturation() const { return _saturation; }
    const Color& Emission() const { return _emission; }

    // White, full colour; drawn by renderers that were given no material.
    // Never written: GetMaterial() on such a renderer makes its own copy.
    static const std::shared_ptr<Material>& Default();

private:
    std::string _name;
    Color _baseColor = Color::White();
    float _saturation = 1.0f;
    Color _emission = Color::Black();
    std::vector<std::pair<int, float>> _floats;
    std::vector<std::pair<int, Color>> _colors;
};

}  // namespace Engine
