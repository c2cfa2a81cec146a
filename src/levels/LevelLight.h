#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
template <class T>
class ComponentDescription;
}

namespace Volley {

// A level's own sunlight: whatever it gives replaces the game scene's
// default sun while the level stands (see SceneSun); what it leaves out
// stays the default.
class LevelLight final : public Engine::Component {
public:
    std::optional<Engine::Vector4> Colour;
    std::optional<float> Intensity;
    // Euler degrees, as the scene's "sunRotation".
    std::optional<Engine::Vector3> Rotation;
    std::optional<Engine::Vector4> Ambient;

    // The level light of the scene enabled last, or nullptr: while one level
    // gives way to the next, the newer one already counts.
    static const LevelLight* NewestOf(const Engine::Scene& scene);

    static void Describe(Engine::ComponentDescription<LevelLight>& description);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _enableOrder = 0;
};

}  // namespace Volley
