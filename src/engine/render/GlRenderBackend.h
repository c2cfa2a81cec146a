#pragma once
// GlRenderBackend: draws through OpenGL ES 3 into a GraphicsDevice. Meshes
// are instanced (one draw per mesh per frame, and one more into the shadow
// map when the frame has shadows), the sky is one triangle over the screen,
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
    void EnsureShadowMap(int size);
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
    uint32_t _shadowFramebuffer = 0;
    uint32_t _shadowMap = 0;
    int _shadowMapSize = 0;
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
    std::unordered_map<const Texture*, GpuTexture> _textures;
    std::vector<ScreenVertex> _quadVertices;
    std::string _lastError;
};

}  // namespace Engine
