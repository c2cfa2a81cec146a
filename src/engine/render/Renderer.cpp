#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/ShadowFrustum.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Below these radii of its bounds a mesh with a coarse version is drawn as
// that: in pixels on the screen, in texels into the shadow map. Heads and
// bodies of distant soldiers are where most triangles went. Below the last
// radius on the screen the coarse version's own coarse one is drawn: the far
// armies' parts, a few pixels each, where six sides look like eight.
constexpr float CoarseBelowPixels = 8.0f;
constexpr float CoarsestBelowPixels = 6.0f;
// The same choice for the shadow map, by the radius across the detail axes in
// texels. Shadow edges are blurred over about a texel, so a shape whose flats
// stray from the round one by half a texel or less casts the same shadow: the
// coarse version (eight sides) below twelve texels, the coarsest (six) below
// six, which takes in every soldier's part at the game's map sizes.
constexpr float CoarseBelowTexels = 12.0f;
constexpr float CoarsestBelowTexels = 6.0f;
// A caster whose bounds fit within a sphere this many texels across darkens
// less than the filter's footprint: its shadow would not show.
constexpr float CastsAboveTexels = 1.0f;

Color Scaled(const Color& color, float factor) {
    return {color.R * factor, color.G * factor, color.B * factor, 1.0f};
}

// A sphere around the mesh's bounds once placed: conservative under any
// rotation and non-uniform scale.
struct BoundingSphere {
    Vector3 Centre;
    float Radius;
};

BoundingSphere WorldBoundsOf(const Mesh& mesh, const Matrix4& localToWorld) {
    Vector3 centre = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
    float halfDiagonal = glm::length(mesh.BoundsMax() - centre);
    float scale = std::max({glm::length(Vector3(localToWorld[0])), glm::length(Vector3(localToWorld[1])),
                            glm::length(Vector3(localToWorld[2]))});
    return {Vector3(localToWorld * Vector4(centre, 1.0f)), halfDiagonal * scale};
}

// What decides between a mesh and its coarse versions on the screen: the
// half diagonal of its placed bounds across its detail axes only (a rod
// counts by its thickness, not its length); for most meshes, their bounds'.
float DetailRadiusOf(const Mesh& mesh, const Matrix4& localToWorld) {
    const Vector3 half = (mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f;
    float squared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (mesh.DetailAxes()[axis] > 0.0f) {
            const float extent = half[axis] * glm::length(Vector3(localToWorld[axis]));
            squared += extent * extent;
        }
    }
    return std::sqrt(squared);
}

// The lowest world height of the mesh's bounds once placed.
float BottomOf(const Mesh& mesh, const Matrix4& localToWorld) {
    const Vector3 centre = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
    const Vector3 half = (mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f;
    const float height = std::abs(localToWorld[0][1]) * half.x + std::abs(localToWorld[1][1]) * half.y +
                         std::abs(localToWorld[2][1]) * half.z;
    return (localToWorld * Vector4(centre, 1.0f)).y - height;
}

MeshInstance InstanceOf(const Matrix4& localToWorld, const Material& material) {
    MeshInstance instance;
    // glm is column-major: row r of the matrix gathers element r of every column.
    instance.Row0 = {localToWorld[0][0], localToWorld[1][0], localToWorld[2][0], localToWorld[3][0]};
    instance.Row1 = {localToWorld[0][1], localToWorld[1][1], localToWorld[2][1], localToWorld[3][1]};
    instance.Row2 = {localToWorld[0][2], localToWorld[1][2], localToWorld[2][2], localToWorld[3][2]};
    instance.BaseColor = material.BaseColor();
    const Color& emission = material.Emission();
    instance.Emission = {emission.R, emission.G, emission.B};
    instance.Saturation = material.Saturation();
    return instance;
}

}  // namespace

bool Renderer::BeginFrame(const Scene& scene) {
    FrameView view;
    const RenderEnvironment* environment = RenderEnvironment::FirstOf(scene);
    const RenderSettings& settings = environment != nullptr ? environment->Settings() : _settings;
    view.Samples = settings.Samples;
    Camera* camera = Camera::MainOf(scene);
    if (camera == nullptr) {
        _shadowsThisFrame = false;
        _backend.BeginFrame(view);
        return false;
    }
    PixelSize size = _backend.DrawableSize();
    camera->SetPixelSize(size.Width, size.Height);
    const Transform& eye = camera->GetTransform();
    view.ViewProjection = camera->ViewProjectionMatrix();
    _viewProjection = view.ViewProjection;
    // Clip y per metre is the length of the matrix's second row (the view is rigid); times half
    // the drawable's height it gives pixels per metre once divided by clip w.
    _pixelsPerClipMetre =
        glm::length(Vector3(_viewProjection[0][1], _viewProjection[1][1], _viewProjection[2][1])) * 0.5f *
        static_cast<float>(size.Height);
    _cameraPosition = eye.Position();
    _cameraForward = eye.Rotation() * Math::Forward;
    view.CameraPosition = eye.Position();
    Quaternion rotation = eye.Rotation();
    view.CameraForward = rotation * Math::Forward;
    view.CameraRight = rotation * Math::Right;
    view.CameraUp = rotation * Math::Up;
    view.ClearColor = camera->ClearColor();
    _particleView = ParticleScreenLimit::ViewOf(*camera);
    _particleFillBudget = camera->ParticleFillBudget();

    const DirectionalLight* light = DirectionalLight::FirstOf(scene);
    if (light != nullptr) {
        view.LightDirection = light->Direction();
        view.LightColor = Scaled(light->GetColor(), light->Intensity());
        view.Ambient = light->Ambient();
    } else {
        view.LightColor = Color::Black();
        view.Ambient = settings.AmbientWithoutLight;
    }
    view.Fog = settings.Fog;
    view.FogColor = settings.Sky ? settings.SkyHorizon : settings.FogColor;
    const float reach = 1.0f + (settings.DrainedFogReach - 1.0f) * Math::Clamp01(settings.FogDrain);
    // Drawn back, the fog still closes by the far clip, so the end of what
    // is drawn never shows as an edge, and it keeps at least its undrawn
    // thickening there: a fog pressed into a few metres reads as a wall.
    view.FogEnd = std::min(settings.FogEnd * reach, std::max(settings.FogEnd, camera->FarClip()));
    view.FogStart =
        std::min(settings.FogStart * reach,
                 std::max(settings.FogStart, view.FogEnd - (settings.FogEnd - settings.FogStart)));

    view.Sky = settings.Sky;
    if (view.Sky) {
        view.InverseViewProjection = glm::inverse(view.ViewProjection);
        view.SkyTop = settings.SkyTop;
        view.SkyHorizon = settings.SkyHorizon;
        view.SkyCurve = settings.SkyCurve;
        // No sun, no glow.
        view.SunGlow = light != nullptr ? settings.SunGlow : Color::Black();
        view.SunGlowPower = settings.SunGlowPower;
    }

    view.Shadows = settings.Shadows && light != nullptr && settings.ShadowMapSize > 0 &&
                   settings.ShadowDistance > camera->NearClip();
    if (view.Shadows) {
        ShadowFrustum frustum = ShadowFrustum::Fit(*camera, view.LightDirection, settings.ShadowDistance,
                                                   settings.ShadowCasterMargin, settings.ShadowMapSize);
        view.ShadowViewProjection = frustum.ViewProjection;
        _shadowViewProjection = frustum.ViewProjection;
        // How far along the light a caster's shadow is followed: the margin that the shadow box
        // keeps towards the light (60 m by default: a 45 m drop under a sun 50 degrees high).
        _shadowReach = settings.ShadowCasterMargin;
        _shadowTexelSize = frustum.TexelSize;
        view.ShadowTexelSize = frustum.TexelSize;
        view.ShadowMapSize = settings.ShadowMapSize;
        view.ShadowStrength = settings.ShadowStrength;
        view.ShadowDistance = settings.ShadowDistance;
    }
    _shadowsThisFrame = view.Shadows;
    _lightDirection = view.LightDirection;
    _shadowDistance = settings.ShadowDistance;
    _backend.BeginFrame(view);
    return true;
}

Renderer::Batch& Renderer::BatchOf(const Mesh& mesh) {
    // Consecutive renderers mostly share one mesh; the others are found through the index, since
    // the terrain's tiles make batches many. A dead batch under the same address belonged to an
    // earlier mesh: a new batch takes its place in the index.
    if (_lastBatch < _batches.size() && _batches[_lastBatch].Source == &mesh && _batches[_lastBatch].Alive) {
        return _batches[_lastBatch];
    }
    if (!_batchIndex.empty()) {
        const std::size_t mask = _batchIndex.size() - 1;
        for (std::size_t slot = IndexSlotOf(&mesh, mask); _batchIndex[slot].first != nullptr;
             slot = (slot + 1) & mask) {
            if (_batchIndex[slot].first == &mesh) {
                if (_batches[_batchIndex[slot].second].Alive) {
                    _lastBatch = _batchIndex[slot].second;
                    return _batches[_lastBatch];
                }
                break;
            }
        }
    }
    _lastBatch = _batches.size();
    _batches.push_back({&mesh, Ref<const Mesh>(&mesh), {}, {}});
    if (2 * _batches.size() > _batchIndex.size()) {
        IndexBatches();
    } else {
        AddToIndex(&mesh, _lastBatch);
    }
    return _batches.back();
}

std::size_t Renderer::IndexSlotOf(const Mesh* mesh, std::size_t mask) {
    // Fibonacci hashing of the address; its low bits are alignment.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mesh));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

void Renderer::AddToIndex(const Mesh* mesh, std::size_t batch) {
    const std::size_t mask = _batchIndex.size() - 1;
    std::size_t slot = IndexSlotOf(mesh, mask);
    while (_batchIndex[slot].first != nullptr && _batchIndex[slot].first != mesh) {
        slot = (slot + 1) & mask;
    }
    _batchIndex[slot] = {mesh, batch};
}

void Renderer::IndexBatches() {
    // At most half full, so a look-up probes a slot or two; it only ever grows, so steady frames
    // allocate nothing here.
    std::size_t slots = std::max<std::size_t>(_batchIndex.size(), 64);
    while (slots < 2 * _batches.size()) {
        slots *= 2;
    }
    _batchIndex.assign(slots, {nullptr, 0});
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        AddToIndex(_batches[i].Source, i);
    }
}

void Renderer::CollectMeshes(const Scene& scene) {
    for (Batch& batch : _batches) {
        batch.Instances.clear();
        batch.Casters.clear();
        batch.Reach = 0.0f;
    }
    const ViewVolume view(_viewProjection);
    const ViewVolume shadowBox(_shadowViewProjection);
    // Only shadows on what the view shows count: a caster whose shadow cannot
    // reach the view's slice up to the shadow distance is left out (the box
    // is the slice's bounding sphere, far wider than the view itself).
    const ViewVolume shadowed = view.CutAt(_cameraPosition, _cameraForward, _shadowDistance);
    // A shadow falls no lower than the lowest thing in view, which it could
    // land on: followed that far along the light, not the whole margin. The
    // height is the frame before's (the shadow map is shaded a frame later
    // anyway); without one, or under a light that does not fall, the margin.
    const float drop = -_lightDirection.y;
    const bool lowestKnown = std::isfinite(_lowestInView) && drop > 0.05f;
    float lowestInView = std::numeric_limits<float>::infinity();
    for (MeshRenderer* renderer : MeshRenderer::Enabled()) {
        const Mesh* mesh = renderer->GetMesh().get();
        if (mesh == nullptr || &renderer->GetScene() != &scene) {
            continue;
        }
        const Matrix4& localToWorld = renderer->GetTransform().LocalToWorld();
        BoundingSphere bounds = WorldBoundsOf(*mesh, localToWorld);
        bool seen = view.Touches(bounds.Centre, bounds.Radius);
        float reach = _shadowReach;
        if (lowestKnown) {
            reach = std::min(reach, std::max(0.0f, bounds.Centre.y + bounds.Radius - _lowestInView) / drop);
        }
        bool casts =
            _shadowsThisFrame && renderer->CastsShadows() &&
            2.0f * bounds.Radius > CastsAboveTexels * _shadowTexelSize &&
            shadowBox.Touches(bounds.Centre, bounds.Radius) &&
            shadowed.TouchesSwept(bounds.Centre, bounds.Centre + _lightDirection * reach, bounds.Radius);
        if (seen) {
            lowestInView = std::min(lowestInView, BottomOf(*mesh, localToWorld));
        }
        if (!seen && !casts) {
            continue;
        }
        MeshInstance instance = InstanceOf(localToWorld, *renderer->SharedMaterial());
        const Mesh* coarse = mesh->Coarse().get();
        const float detailRadius = coarse != nullptr ? DetailRadiusOf(*mesh, localToWorld) : 0.0f;
        if (seen) {
            const Mesh* drawn = mesh;
            if (coarse != nullptr) {
                float w = _viewProjection[0][3] * bounds.Centre.x + _viewProjection[1][3] * bounds.Centre.y +
                          _viewProjection[2][3] * bounds.Centre.z + _viewProjection[3][3];
                const float detail = detailRadius * _pixelsPerClipMetre;
                if (w > 0.0f && detail < CoarseBelowPixels * w) {
                    drawn = coarse;
                    const Mesh* coarsest = coarse->Coarse().get();
                    if (coarsest != nullptr && detail < CoarsestBelowPixels * w) {
                        drawn = coarsest;
                    }
                }
            }
            Batch& batch = BatchOf(*drawn);
            batch.Instances.push_back(instance);
            batch.Reach = std::max(batch.Reach, bounds.Radius);
            _stats.Triangles += drawn->Indices().size() / 3;
            ++_stats.Meshes;
        }
        if (casts) {
            const Mesh* cast = mesh;
            if (coarse != nullptr && detailRadius < CoarseBelowTexels * _shadowTexelSize) {
                cast = coarse;
                const Mesh* coarsest = coarse->Coarse().get();
                if (coarsest != nullptr && detailRadius < CoarsestBelowTexels * _shadowTexelSize) {
                    cast = coarsest;
                }
            }
            BatchOf(*cast).Casters.push_back(instance);
            _stats.ShadowTriangles += cast->Indices().size() / 3;
        }
    }
    _lowestInView = lowestInView;
    if (std::erase_if(_batches, [](const Batch& batch) { return !batch.Alive; }) > 0) {
        _batchIndexStale = true;
    }
    _lastBatch = 0;
}

void Renderer::OrderForDepthTest() {
    // An insertion sort: batches keep their places from frame to frame, so this is mostly one
    // pass over sorted ones, and it allocates nothing (std::stable_sort may).
    for (std::size_t i = 1; i < _batches.size(); ++i) {
        for (std::size_t j = i; j > 0 && _batches[j - 1].Reach > _batches[j].Reach; --j) {
            std::swap(_batches[j - 1], _batches[j]);
            _batchIndexStale = true;
        }
    }
    // Only when batches moved or dead ones went: most frames keep every place.
    if (_batchIndexStale) {
        IndexBatches();
        _batchIndexStale = false;
    }
}

void Renderer::CollectParticles(const Scene& scene) {
    _additive.clear();
    _blended.clear();
    for (const ParticleEffect* effect : ParticleEffect::Enabled()) {
        if (&effect->GetScene() != &scene) {
            continue;
        }
        const ParticleSettings& settings = effect->Settings();
        std::vector<ParticleInstance>& list =
            settings.BlendMode == ParticleSettings::Blend::Additive ? _additive : _blended;
        std::size_t first = list.size();
        effect->CollectInstances(list);
        ParticleScreenLimit::LimitEffect(list, first, _particleView, settings.MaxScreenSize,
                                         settings.NearFade);
    }
    _stats.ParticleShrink =
        ParticleScreenLimit::LimitFill(_blended, _additive, _particleView, _particleFillBudget);
    _stats.Particles = _additive.size() + _blended.size();
}

void Renderer::Render(const Scene& scene) {
    _stats = {};
    if (!BeginFrame(scene)) {
        return;
    }
    CollectMeshes(scene);
    OrderForDepthTest();
    if (_shadowsThisFrame) {
        for (const Batch& batch : _batches) {
            if (!batch.Casters.empty()) {
                _backend.DrawShadowCasters(*batch.Source, batch.Casters);
            }
        }
    }
    for (const Batch& batch : _batches) {
        if (!batch.Instances.empty()) {
            _backend.DrawMeshes(*batch.Source, batch.Instances);
        }
    }
    _stats.Batches = static_cast<std::size_t>(std::count_if(
        _batches.begin(), _batches.end(), [](const Batch& batch) { return !batch.Instances.empty(); }));
    _backend.DrawBackground();
    CollectParticles(scene);
    _backend.DrawParticles(_blended, ParticleSettings::Blend::Alpha);
    _backend.DrawParticles(_additive, ParticleSettings::Blend::Additive);
}

void Renderer::DrawScreenQuads(std::span<const ScreenQuad> quads, const Texture* texture) {
    _backend.DrawScreenQuads(quads, texture);
}

void Renderer::DrawScreenTriangles(const ScreenTriangles& triangles) {
#ifndef NDEBUG
    for (const ScreenTriangles::Command& command : triangles.Commands) {
        VOLLEY_ASSERT(
            command.IndexOffset + static_cast<std::size_t>(command.IndexCount) <= triangles.Indices.size(),
            "a screen-triangles command reads past its indices: IndexOffset + IndexCount must not "
            "exceed Indices.size()");
    }
#endif
    _backend.DrawScreenTriangles(triangles);
}

}  // namespace Engine
