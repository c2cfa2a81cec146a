#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/ParticleSettings.h"
#include "engine/scene/Component.h"
#include "engine/terrain/Terrain.h"
#include "explosions/ExplosionData.h"

namespace Engine {
class MeshRenderer;
class ParticleEffect;
class Transform;
}  // namespace Engine

namespace Volley {

// The root of an explosion's effect: moves to the blast, scales itself to the
// radius and sets off its particles (flash, fireball, smoke, debris on this
// object and its children). Particles do not follow their object's scale, so
// each effect's authored sizes, speeds, spread and gravity are scaled with it.
// An optional scorch mark is laid on the ground under the blast; it stays for
// its authored time and then shrinks away. It spreads from the blast's
// centre to its full size in ScorchGrowSeconds. Its marks (the renderers under the
// scorch object, authored as flat discs 1 m across before scale, later ones
// on top) are rebuilt as ragged patches that lie on the ground: cut to the
// terrain's slopes, or flat on the plane that was hit. Once played, the
// effect removes itself when its last particle has died and the scorch is
// gone; a reusable one only deactivates, to be played again. Its marks'
// meshes are rebuilt in place, so a prepared effect that plays again
// allocates nothing.
class ExplosionVFX final : public Engine::Component {
public:
    // Seconds a scorch mark takes to shrink away at the end of its time.
    static constexpr float ScorchFadeSeconds = 1.0f;
    // Seconds the burn takes to spread to its full size under the fireball.
    static constexpr float ScorchGrowSeconds = 0.2f;
    // Sizes a scorch mark takes on its way in and out (built with it, so
    // spreading and shrinking build nothing in a frame).
    static constexpr int ScorchFadeSteps = 6;
    // Metres the lowest mark lies above the ground (above a worn path too),
    // and each later one above it.
    static constexpr float ScorchLift = Engine::Terrain::PathClearance + 0.015f;
    static constexpr float ScorchLayerLift = 0.015f;

    // Effect scale per metre of blast radius.
    float RadiusScaler() const { return _radiusScaler; }
    void SetRadiusScaler(float radiusScaler) { _radiusScaler = radiusScaler; }

    // A child laid flat on the ground under the blast; null for none.
    Engine::Transform* Scorch() const { return _scorch; }
    void SetScorch(Engine::Transform* scorch) { _scorch = scorch; }
    // Game seconds the scorch keeps its full size after the blast.
    float ScorchSeconds() const { return _scorchSeconds; }
    void SetScorchSeconds(float seconds) { _scorchSeconds = seconds; }
    // Physics layers the scorch may lie on (the ground, not units).
    uint32_t GroundLayers() const { return _groundLayers; }
    void SetGroundLayers(int layers) { _groundLayers = static_cast<uint32_t>(layers); }

    // Moves to the point, scales uniformly by Radius × RadiusScaler and plays
    // every particle effect of this object and its children.
    void Play(const ExplosionData& data);

    bool IsPlayed() const { return _played; }

    // Finds the effect's particles and marks and makes room for the marks'
    // triangles now rather than at the first blast.
    void Prepare();
    // Deactivated rather than destroyed when done (pooled effects).
    bool IsReusable() const { return _reusable; }
    void SetReusable(bool reusable) { _reusable = reusable; }

protected:
    void Update() override;

private:
    struct Particles {
        Engine::ParticleEffect* Effect;
        Engine::ParticleSettings Authored;
    };

    void CollectParticles();
    void LayScorch(const ExplosionData& data);
    // False once the scorch has shrunk away (or there is none).
    bool UpdateScorch();

    struct Mark {
        Engine::MeshRenderer* Renderer;
        // Metres across its middle per unit of the effect's scale.
        float Radius;
        // Smallest first: index k has (k + 1) / ScorchFadeSteps of the size.
        // Made once and refilled at each blast.
        std::vector<std::shared_ptr<Engine::Mesh>> Sizes;
    };
    void CollectMarks();
    void UnscaleMarks();

    float _radiusScaler = 1.0f;
    Engine::Transform* _scorch = nullptr;
    float _scorchSeconds = 0.0f;
    uint32_t _groundLayers = 1;
    std::vector<Mark> _marks;
    bool _marksCollected = false;
    int _markSize = -1;
    float _age = 0.0f;
    std::vector<Particles> _particles;
    bool _collected = false;
    bool _played = false;
    bool _reusable = false;
    // Scratch kept between blasts.
    std::vector<Engine::Vector2> _outline;
    std::vector<Engine::Vector3> _triangles;
    std::vector<Engine::Mesh::Vertex> _vertices;
    std::vector<uint32_t> _indices;
    Engine::Heightfield::DrapeScratch _drape;
};

}  // namespace Volley
