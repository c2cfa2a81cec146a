#include "explosions/ExplosionVFX.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/EngineContext.h"
#include "engine/core/PerlinNoise.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/Terrain.h"

namespace Volley {

void ExplosionVFX::CollectParticles() {
    // Active ones only: an inactive effect never runs out, so the effect would never go.
    std::size_t count = 0;
    GetGameObject().ForEachComponentInChildren<Engine::ParticleEffect>(
        [&count](Engine::ParticleEffect&) { ++count; });
    _particles.reserve(count);
    GetGameObject().ForEachComponentInChildren<Engine::ParticleEffect>(
        [this](Engine::ParticleEffect& effect) {
            _particles.push_back({&effect, effect.Settings()});
        });
    _collected = true;
}

namespace {

// Points (three a triangle) the largest size of a mark has room for from the
// start; smaller sizes get room by their area. A bigger blast's mark grows
// the storage once, and it is kept.
constexpr std::size_t ReservedMarkPoints = 3 * 256;

std::size_t ReservedPoints(int step, int steps) {
    return std::max<std::size_t>(3 * 20, ReservedMarkPoints * static_cast<std::size_t>(step * step) /
                                             static_cast<std::size_t>(steps * steps));
}

}  // namespace

void ExplosionVFX::Prepare() {
    if (!_collected) {
        CollectParticles();
    }
    if (_scorch != nullptr && !_marksCollected) {
        CollectMarks();
    }
}

void ExplosionVFX::Play(const ExplosionData& data) {
    Engine::Transform& transform = GetTransform();
    float scale = data.Radius * _radiusScaler;
    transform.SetPosition(data.Point);
    transform.SetLocalScale(Engine::Vector3(1.0f) * scale);
    if (!_collected) {
        CollectParticles();
    }
    for (Particles& particles : _particles) {
        Engine::ParticleSettings settings = particles.Authored;
        settings.StartSize *= scale;
        settings.EndSize *= scale;
        settings.SpeedMin *= scale;
        settings.SpeedMax *= scale;
        settings.Radius *= scale;
        settings.Gravity *= scale;
        settings.GroundFade *= scale;
        particles.Effect->SetSettings(settings);
        particles.Effect->Play();
    }
    LayScorch(data);
    _age = 0.0f;
    _played = true;
}

namespace {

// Corners of a scorch mark's outline.
constexpr int MarkCorners = 20;

// The ragged outline of a mark `radius` metres across its middle around
// `centre` (world x, z): burnt ground does not end in a circle. The same
// blast point gives the same outline, and the marks of one blast share it.
void MarkOutline(const Engine::Vector3& centre, float radius, std::vector<Engine::Vector2>& outline) {
    outline.clear();
    for (int k = 0; k < MarkCorners; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / MarkCorners;
        const Engine::Vector2 direction{std::cos(angle), std::sin(angle)};
        const float rag = std::clamp(Engine::PerlinNoise::Sample(direction.x * 1.4f + centre.x * 0.37f,
                                                                 direction.y * 1.4f + centre.z * 0.37f),
                                     0.0f, 1.0f);
        outline.push_back(Engine::Vector2{centre.x, centre.z} + direction * radius * (0.7f + 0.6f * rag));
    }
}

// The vertices of world triangles (three points each, front up), moved so
// that `origin` is their object's position.
void MarkGeometry(const std::vector<Engine::Vector3>& triangles, const Engine::Vector3& origin,
                  std::vector<Engine::Mesh::Vertex>& vertices, std::vector<uint32_t>& indices) {
    vertices.clear();
    indices.clear();
    for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
        const Engine::Vector3& a = triangles[k];
        const Engine::Vector3& b = triangles[k + 1];
        const Engine::Vector3& c = triangles[k + 2];
        const Engine::Vector3 cross = glm::cross(c - a, b - a);
        if (glm::dot(cross, cross) < 1e-12f) {
            continue;  // a mark of no size has no facing
        }
        const Engine::Vector3 normal = glm::normalize(cross);
        for (const Engine::Vector3* p : {&a, &b, &c}) {
            indices.push_back(static_cast<uint32_t>(vertices.size()));
            vertices.push_back({*p - origin, normal, Engine::Vector2{p->x, p->z} * 0.1f});
        }
    }
}

// The outline laid on the plane through `point` with normal `normal`, lifted
// `lift` metres: a fan of world triangles, front up.
void FlatMark(const std::vector<Engine::Vector2>& outline, const Engine::Vector3& point,
              const Engine::Vector3& normal, float lift, std::vector<Engine::Vector3>& out) {
    auto onPlane = [&](const Engine::Vector2& p) {
        const float dx = p.x - point.x;
        const float dz = p.y - point.z;
        return Engine::Vector3{p.x, point.y - (normal.x * dx + normal.z * dz) / normal.y + lift, p.y};
    };
    const Engine::Vector3 middle = point + Engine::Vector3{0.0f, lift, 0.0f};
    for (std::size_t k = 0; k < outline.size(); ++k) {
        Engine::Vector3 b = onPlane(outline[k]);
        Engine::Vector3 c = onPlane(outline[(k + 1) % outline.size()]);
        if (glm::cross(c - middle, b - middle).y < 0.0f) {
            std::swap(b, c);
        }
        out.insert(out.end(), {middle, b, c});
    }
}

}  // namespace

void ExplosionVFX::CollectMarks() {
    _marksCollected = true;
    std::vector<Engine::MeshRenderer*> renderers;
    _scorch->GetGameObject().GetComponentsInChildren(renderers, true);
    const float scale = std::max(1e-6f, GetTransform().LossyScale().x);
    for (Engine::MeshRenderer* renderer : renderers) {
        Engine::Transform& transform = renderer->GetTransform();
        const Engine::Vector3 lossy = transform.LossyScale();
        Mark& mark = _marks.emplace_back(Mark{renderer, 0.5f * std::abs(lossy.x) / scale, {}});
        mark.Sizes.reserve(ScorchFadeSteps);
        for (int step = 1; step <= ScorchFadeSteps; ++step) {
            std::vector<Engine::Mesh::Vertex> vertices;
            std::vector<uint32_t> indices;
            vertices.reserve(ReservedPoints(step, ScorchFadeSteps));
            indices.reserve(ReservedPoints(step, ScorchFadeSteps));
            mark.Sizes.push_back(std::make_shared<Engine::Mesh>(std::move(vertices), std::move(indices)));
        }
        transform.SetLocalPosition(Engine::Vector3{0.0f});
        transform.SetLocalRotation(Engine::Math::Identity);
    }
    _marks.shrink_to_fit();
    _outline.reserve(MarkCorners);
    _triangles.reserve(ReservedMarkPoints);
    _vertices.reserve(ReservedMarkPoints);
    _indices.reserve(ReservedMarkPoints);
    _drape.Local.reserve(MarkCorners);
    // Cutting a convex outline to a triangle adds at most one corner per edge.
    _drape.Piece.reserve(MarkCorners + 3);
    _drape.Kept.reserve(MarkCorners + 3);
}

// The marks' meshes are in metres around the scorch's position, whatever the
// effect's scale at this blast.
void ExplosionVFX::UnscaleMarks() {
    for (Mark& mark : _marks) {
        Engine::Transform& transform = mark.Renderer->GetTransform();
        const Engine::Vector3 local = transform.LocalScale();
        const Engine::Vector3 lossy = transform.LossyScale();
        auto unscaled = [](float local, float lossy) {
            return std::abs(lossy) > 1e-6f ? local / lossy : local;
        };
        transform.SetLocalScale(
            {unscaled(local.x, lossy.x), unscaled(local.y, lossy.y), unscaled(local.z, lossy.z)});
    }
}

void ExplosionVFX::LayScorch(const ExplosionData& data) {
    if (_scorch == nullptr) {
        return;
    }
    // A blast on a roof or a soldier's chest still marks the ground below it;
    // one far above the ground leaves none.
    Engine::RaycastHit hit;
    Engine::Vector3 above = data.Point + Engine::Vector3{0.0f, 0.5f, 0.0f};
    Engine::Vector3 below = data.Point - Engine::Vector3{0.0f, std::max(1.0f, data.Radius), 0.0f};
    const Engine::PhysicsWorld* world = GetContext().Find<Engine::PhysicsWorld>();
    bool grounded =
        world != nullptr && world->Linecast(above, below, _groundLayers, hit) && hit.Normal.y > 0.2f;
    _scorch->GetGameObject().SetActive(grounded);
    // The fireball and dust fade towards the ground they burst on.
    for (Particles& particles : _particles) {
        if (grounded) {
            particles.Effect->SetGround(hit.Point.y);
        } else {
            particles.Effect->ClearGround();
        }
    }
    if (!grounded) {
        return;
    }
    _scorch->SetPosition(hit.Point);
    _scorch->SetRotation(Engine::Math::Identity);
    if (!_marksCollected) {
        CollectMarks();
    }
    UnscaleMarks();
    // On shaped ground the marks are cut to its triangles, so no corner
    // floats over a dip or sinks into a rise; elsewhere they lie on the
    // plane that was hit.
    Engine::Terrain* terrain = hit.HitCollider != nullptr
                                   ? hit.HitCollider->GetGameObject().GetComponent<Engine::Terrain>()
                                   : nullptr;
    const float scale = GetTransform().LossyScale().x;
    for (std::size_t m = 0; m < _marks.size(); ++m) {
        Mark& mark = _marks[m];
        const float lift = ScorchLift + ScorchLayerLift * static_cast<float>(m);
        for (int step = 1; step <= ScorchFadeSteps; ++step) {
            const float radius = mark.Radius * scale * static_cast<float>(step) / ScorchFadeSteps;
            MarkOutline(hit.Point, radius, _outline);
            _triangles.clear();
            if (terrain != nullptr) {
                terrain->Drape(_outline, lift, _triangles, _drape);
            } else {
                FlatMark(_outline, hit.Point, hit.Normal, lift, _triangles);
            }
            MarkGeometry(_triangles, hit.Point, _vertices, _indices);
            mark.Sizes[static_cast<std::size_t>(step - 1)]->Assign(_vertices, _indices);
        }
        mark.Renderer->SetMesh(mark.Sizes.front());
    }
    _markSize = 0;
}

bool ExplosionVFX::UpdateScorch() {
    if (_scorch == nullptr || !_scorch->GetGameObject().ActiveSelf()) {
        return false;
    }
    float left = _scorchSeconds + ScorchFadeSeconds - _age;
    if (left <= 0.0f) {
        _scorch->GetGameObject().SetActive(false);
        return false;
    }
    const float share = std::min({1.0f, left / ScorchFadeSeconds, (_age + 1e-4f) / ScorchGrowSeconds});
    const int size =
        std::clamp(static_cast<int>(std::ceil(share * ScorchFadeSteps)) - 1, 0, ScorchFadeSteps - 1);
    if (size != _markSize) {
        _markSize = size;
        for (const Mark& mark : _marks) {
            mark.Renderer->SetMesh(mark.Sizes[static_cast<std::size_t>(size)]);
        }
    }
    return true;
}

void ExplosionVFX::Update() {
    if (!_played) {
        return;
    }
    _age += Engine::DeltaOf(GetContext());
    bool scorched = UpdateScorch();
    for (const Particles& particles : _particles) {
        if (particles.Effect->IsAlive()) {
            return;
        }
    }
    if (scorched) {
        return;
    }
    if (_reusable) {
        _played = false;
        GetGameObject().SetActive(false);
    } else {
        GetScene().Destroy(GetGameObject());
    }
}

}  // namespace Volley
