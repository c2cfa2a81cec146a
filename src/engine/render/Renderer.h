#pragma once
// Render module: draws scenes with OpenGL ES 3 through SDL2 and EGL, or
// nothing at all when headless.
//
//   GraphicsDevice     the GL context: a window scaled to fit the screen, or
//                      offscreen (EGL, software rendering, no X server);
//                      drawable size, swap, read-back and PNG screenshots.
//   IRenderBackend     where draws go: GlRenderBackend or NullRenderBackend.
//   Renderer           walks a scene each frame and hands its meshes,
//                      particles and screen quads to the backend.
//   Camera, MeshRenderer, DirectionalLight, ParticleEffect, RenderEnvironment
//                      the scene components it draws; RenderSettings holds
//                      the sky, fog and shadows (ShadowFrustum fits the
//                      shadow map to the view).
//   ParticleScreenLimit
//                      keeps what particles cost to draw in proportion to the
//                      screen (size caps, near fade, the camera's fill budget).
//   Mesh, Material, Texture
//                      shared assets; primitives (Mesh::Box() ...) are cached.
//
// The world is left-handed (y up, z forward, x right); screen pixels count
// from the bottom-left corner. A frame is Render(scene), any screen-space
// quads and triangles (the UI), then Present().
#include <cstddef>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/render/IRenderBackend.h"
#include "engine/render/ParticleScreenLimit.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Scene;

class Renderer {
public:
    // What the last Render drew.
    struct FrameStats {
        // Placements drawn in the view (those wholly outside it are left out).
        std::size_t Meshes = 0;
        // Meshes drawn in the view, one draw each.
        std::size_t Batches = 0;
        // Triangles sent for the view and for the shadow map.
        std::size_t Triangles = 0;
        std::size_t ShadowTriangles = 0;
        std::size_t Particles = 0;
        // What the fill budget shrank the particles by (1: not at all).
        float ParticleShrink = 1.0f;
    };

    explicit Renderer(IRenderBackend& backend) : _backend(backend) {}

    // Used for scenes without an enabled RenderEnvironment.
    RenderSettings& Settings() { return _settings; }
    const RenderSettings& Settings() const { return _settings; }
    IRenderBackend& Backend() const { return _backend; }

    // Clears to the main camera's colour (or draws the sky) and draws the
    // scene's active and enabled mesh renderers and particle effects from it,
    // lit by the scene's first light, every mesh that casts shadows casting them when they are on. Sets the
    // camera's pixel size to the drawable's first. Without a camera the frame is only cleared to black.
    // Meshes whose bounds lie wholly outside the view (or, as casters, outside
    // the shadow map's box) are not handed to the backend.
    void Render(const Scene& scene);
    // Over what was drawn since Render, in drawable pixels; `texture` may be
    // nullptr for solid colours. The quads need to live only during the call.
    void DrawScreenQuads(std::span<const ScreenQuad> quads, const Texture* texture = nullptr);
    // Over what was drawn since Render, command by command (the debug GUI's
    // windows and text). Every command's indices must lie inside Indices.
    void DrawScreenTriangles(const ScreenTriangles& triangles);
    void Present() { _backend.Present(); }

    const FrameStats& LastFrame() const { return _stats; }

private:
    // Batches outlive frames in which nothing of theirs is drawn (a mesh
    // outside the view for a while), so that flying over a level allocates
    // nothing; they go once their mesh is gone.
    struct Batch {
        const Mesh* Source;
        Ref<const Mesh> Alive;
        std::vector<MeshInstance> Instances;
        std::vector<MeshInstance> Casters;
        // The largest bounding radius among the instances in the view.
        float Reach = 0.0f;
    };

    bool BeginFrame(const Scene& scene);
    void CollectMeshes(const Scene& scene);
    void CollectParticles(const Scene& scene);
    Batch& BatchOf(const Mesh& mesh);
    static std::size_t IndexSlotOf(const Mesh* mesh, std::size_t mask);
    void AddToIndex(const Mesh* mesh, std::size_t batch);
    void IndexBatches();
    // Small parts first, the ground and the scenery last: what the parts
    // cover of those is then rejected by the depth test before it is shaded.
    void OrderForDepthTest();

    IRenderBackend& _backend;
    RenderSettings _settings;
    // Kept from frame to frame so steady frames allocate nothing.
    std::vector<Batch> _batches;
    std::size_t _lastBatch = 0;
    // Open addressing from a batch's mesh to where the batch stands in _batches; empty slots
    // hold nullptr. A power of two long.
    std::vector<std::pair<const Mesh*, std::size_t>> _batchIndex;
    // Set when batches went or changed places since the index was last built.
    bool _batchIndexStale = false;
    std::vector<ParticleInstance> _additive;
    std::vector<ParticleInstance> _blended;
    ParticleScreenLimit::View _particleView;
    float _particleFillBudget = 0.0f;
    FrameStats _stats;
    bool _shadowsThisFrame = false;
    Matrix4 _viewProjection{1.0f};
    Matrix4 _shadowViewProjection{1.0f};
    Vector3 _cameraPosition{0.0f};
    Vector3 _cameraForward{0.0f, 0.0f, 1.0f};
    Vector3 _lightDirection{0.0f, -1.0f, 0.0f};
    float _shadowDistance = 0.0f;
    float _shadowReach = 0.0f;
    float _shadowTexelSize = 0.0f;
    // The lowest height of the bounds of what the last frame showed; not finite before a frame.
    float _lowestInView = -std::numeric_limits<float>::infinity();
    float _pixelsPerClipMetre = 0.0f;
};

}  // namespace Engine
