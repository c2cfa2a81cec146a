#pragma once
// GlRenderBackend: draws through OpenGL ES 3 into a GraphicsDevice. Meshes
// are instanced (one draw per mesh per frame; the shadow map's casters, when
// the frame has shadows, go in one draw of them all), the sky is one triangle over the screen,
// particles go in one draw per
// blend mode, screen quads in one draw per call, screen triangles in one draw
// per command from buffers reused every frame. GPU copies of meshes and
// textures are made on first draw and dropped once their source is gone.
// Destroy the backend before its device: it frees its GPU objects then.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/IRenderBackend.h"
#include "engine/scene/Ref.h"

namespace Engine {

class GlRenderBackend final : public IRenderBackend {
public:
    // Multisampling: the most samples per pixel the backend uses (frames ask
    // for theirs, FrameView::Samples); the backend draws the
    // scene into a multisampled framebuffer of its own and copies it to the
    // drawable before the first screen quad or triangle, or before the
    // device reads or shows the frame. Drivers that cannot give as many
    // give fewer; below 2 it draws straight into the drawable.
    static constexpr int DefaultSamples = 4;

    // The device's context must be current; builds the GPU resources.
    explicit GlRenderBackend(GraphicsDevice& device, int samples = DefaultSamples);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    PixelSize DrawableSize() const override { return _device.DrawableSize(); }
    void BeginFrame(const FrameView& view) override;
    void DrawShadowCasters(const Mesh& mesh, std::span<const MeshInstance> instances) override;
    void DrawMeshes(const Mesh& mesh, std::span<const MeshInstance> instances) override;
    void DrawBackground() override;
    void DrawParticles(std::span<const ParticleInstance> particles, ParticleSettings::Blend blend) override;
    void DrawScreenQuads(std::span<const ScreenQuad> quads, const Texture* texture) override;
    void DrawScreenTriangles(const ScreenTriangles& triangles) override;
    void Present() override;
    void ReleaseResources() override;
    void CreateResources() override;

    // The first GL error seen (checked once a frame), or empty.
    const std::string& LastError() const { return _lastError; }
    // Meshes and textures held on the GPU.
    std::size_t CachedMeshCount() const { return _meshes.size(); }
    std::size_t CachedTextureCount() const { return _textures.size(); }
    // Samples per pixel of what it draws into: 0 when not multisampled, and
    // before the first frame (the framebuffer is made at the drawable's size then).
    int Samples() const { return _samples; }

private:
    struct Program {
        uint32_t Name = 0;
        int ViewProjection = -1;
        int CameraPosition = -1;
        int CameraForward = -1;
        int CameraRight = -1;
        int CameraUp = -1;
        int LightDirection = -1;
        int LightColor = -1;
        int Ambient = -1;
        int FogColor = -1;
        int Fog = -1;
        int Additive = -1;
        int PixelToClip = -1;
        int Texture = -1;
        int InverseViewProjection = -1;
        int SkyTop = -1;
        int SkyHorizon = -1;
        int SunGlow = -1;
        int SkyShape = -1;
        int SkyGrid = -1;
        int ShadowViewProjection = -1;
        int Shadow = -1;
        int ShadowMap = -1;
    };
    struct GpuMesh {
        Ref<const Mesh> Source;
        uint32_t Version = 0;
        uint32_t VertexArray = 0;
        uint32_t Vertices = 0;
        uint32_t Indices = 0;
        int IndexCount = 0;
    };
    struct GpuTexture {
        Ref<const Texture> Source;
        uint32_t Name = 0;
        uint32_t Version = 0;
    };
    // Screen quads and triangles share one vertex layout and one program.
    using ScreenVertex = ScreenTriangles::Vertex;

    // `prefix` goes in front of both sources (the lit program's version and defines).
    Program BuildProgram(const char* vertexSource, const char* fragmentSource, const char* prefix = "");
    // The pair of shadow maps at `size` texels, made or remade as needed.
    void EnsureShadowMaps(int size);
    // Picks the map the colour pass shades with and hands it to the lit
    // program: the one drawn last frame when it holds this view, or else
    // this frame's.
    void BindShadowMap();
    // A caster mesh's corners once each (its faceted faces repeat them) and
    // its triangles over them: all the shadow pass needs of it.
    struct CasterShape {
        Ref<const Mesh> Source;
        uint32_t Version = 0;
        std::vector<Vector3> Corners;
        std::vector<uint32_t> Indices;
    };
    const CasterShape& CasterShapeOf(const Mesh& mesh);
    // Draws the casters gathered since BeginFrame into the shadow map, in one
    // draw; before the colour pass binds its framebuffer.
    void DrawGatheredCasters();
    // Whether every placement lies wholly farther along the view than
    // shadows reach: the fade has lit those fully, so they skip the lookup.
    bool BeyondShadows(const Mesh& mesh, std::span<const MeshInstance> instances) const;
    // Whether a map drawn from `light` holds every point of this frame's
    // view that shadows reach at full strength.
    bool ShadowMapHoldsView(const Matrix4& light) const;
    // Binds the drawable, clears it, draws the sky; once a frame, on the
    // first draw that is not a shadow caster.
    void StartColourPass();
    // Before screen quads and triangles: resolves the multisampled scene
    // into the drawable and draws there from then on.
    void StartScreenPass();
    // Before meshes and particles.
    void StartWorldDraw();
    void DrawSky();
    // The sky grid's vertex array, which holds its cells' indices.
    void BuildSkyGrid();
    // Whether the sun's tight core may lie on the screen this frame.
    bool SunCoreMayShow() const;
    // The sky's view direction (not normalised) through a point of the screen in clip x and y.
    Vector3 SkyDirection(float x, float y) const;
    // How many of the sky grid's rows, from the bottom of the screen, show
    // nothing but the horizon colour (the view looks down there, and the
    // sun's glow is below a trace): the frame's clear paints them instead.
    int PlainSkyRows() const;
    // The multisampled framebuffer at the drawable's size, made or remade as needed.
    void EnsureColourFramebuffer();
    void ReleaseColourFramebuffer();
    // Copies the multisampled frame to the drawable.
    void Resolve();
    void SetViewUniforms(const Program& program) const;
    const GpuMesh& Upload(const Mesh& mesh);
    uint32_t TextureName(const Texture& texture);
    void DropDeadSources();
    void EnsureQuadIndices(std::size_t quadCount);
    uint32_t BuildScreenArray(uint32_t vertexBuffer, uint32_t indexBuffer);
    void UseScreenProgram();
    void BindScreenTexture(const Texture* texture);
    void CheckError(const char* where);

    GraphicsDevice& _device;
    bool _ready = false;
    FrameView _view;
    PixelSize _frameSize;
    Program _lit;
    // Built on first use: frames without shadows or sky never compile them.
    Program _litShadowed;
    Program _shadowDepth;
    Program _sky;
    Program _skyGrid;
    uint32_t _skyArray = 0;
    uint32_t _skyIndices = 0;
    // Two shadow maps taking turns: each frame's casters go into one while
    // the colour pass may shade with the other, drawn the frame before,
    // with the light's view it was drawn from. Shading with a map whose
    // drawing is still under way makes a software renderer wait for it
    // (llvmpipe does), and the frame cannot go on binning meanwhile; last
    // frame's map is done. Moving shadows lag a frame behind their casters
    // then (6 cm at a soldier's walk); still ones stay where they are. After
    // a jump of the view, when the light turns, and when the last frame was
    // not shown (a first frame, a screenshot, frames drawn to be read back)
    // the colour pass takes this frame's map.
    struct ShadowMap {
        uint32_t Framebuffer = 0;
        uint32_t Texture = 0;
        Matrix4 ViewProjection{1.0f};
        float TexelSize = 0.0f;
        Vector3 LightDirection{0.0f};
        // The frame it was drawn in; 0 for none.
        uint64_t Frame = 0;
    };
    ShadowMap _shadowMaps[2];
    int _shadowTarget = 0;
    int _shadowMapSize = 0;
    uint64_t _frame = 0;
    uint64_t _presentedFrame = 0;
    bool _colourPassStarted = false;
    bool _screenPass = false;
    bool _skyPending = false;
    bool _skyPerPixel = false;
    int _plainSkyRows = 0;
    bool _screenDepthCleared = false;
    int _requestedSamples = 0;
    int _colourBuiltFor = 0;
    bool _multisampleRefused = false;
    int _samples = 0;
    uint32_t _colourFramebuffer = 0;
    uint32_t _colourBuffers[2] = {0, 0};  // colour, depth
    PixelSize _colourSize;
    Program _particles;
    Program _quads;
    uint32_t _instanceBuffer = 0;
    uint32_t _particleArray = 0;
    uint32_t _particleCorners = 0;
    uint32_t _particleBuffer = 0;
    uint32_t _quadArray = 0;
    uint32_t _quadBuffer = 0;
    uint32_t _quadIndexBuffer = 0;
    std::size_t _quadIndexCapacity = 0;
    uint32_t _triangleArray = 0;
    uint32_t _triangleBuffer = 0;
    uint32_t _triangleIndexBuffer = 0;
    uint32_t _whiteTexture = 0;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Mesh*, CasterShape> _casterShapes;
    // This frame's casters: corners in the world and their triangles.
    std::vector<Vector3> _casterCorners;
    std::vector<uint32_t> _casterIndices;
    uint32_t _casterArray = 0;
    uint32_t _casterBuffer = 0;
    uint32_t _casterIndexBuffer = 0;
    std::unordered_map<const Texture*, GpuTexture> _textures;
    std::vector<ScreenVertex> _quadVertices;
    std::string _lastError;
};

}  // namespace Engine
