#pragma once
#include <span>

#include "engine/render/FrameView.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/ParticleInstance.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/PixelSize.h"
#include "engine/render/ScreenQuad.h"
#include "engine/render/ScreenTriangles.h"
#include "engine/render/Texture.h"

namespace Engine {

// Where the Renderer's draws go: the GL backend (window or offscreen) or the
// null backend of headless runs. Draws happen in call order; a frame is
// BeginFrame, draws, Present.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    virtual PixelSize DrawableSize() const = 0;

    // Clears colour and depth and sets up the view every draw of the frame uses.
    virtual void BeginFrame(const FrameView& view) = 0;
    // Into the frame's shadow map (FrameView::Shadows), before any other
    // draw of the frame; backends without shadows ignore it.
    virtual void DrawShadowCasters(const Mesh& mesh, std::span<const MeshInstance> instances) {
        (void)mesh;
        (void)instances;
    }
    // Lit, depth-tested, back faces culled.
    virtual void DrawMeshes(const Mesh& mesh, std::span<const MeshInstance> instances) = 0;
    // After the meshes, before the particles: whatever fills the pixels the
    // meshes left (the sky); backends without a sky ignore it.
    virtual void DrawBackground() {}
    // Depth-tested against the meshes without writing depth.
    virtual void DrawParticles(std::span<const ParticleInstance> particles,
                               ParticleSettings::Blend blend) = 0;
    // Over everything drawn so far, alpha blended; `texture` may be nullptr.
    virtual void DrawScreenQuads(std::span<const ScreenQuad> quads, const Texture* texture) = 0;
    // Over everything drawn so far, alpha blended, each command scissored to
    // its clip rectangle; no culling, no depth.
    virtual void DrawScreenTriangles(const ScreenTriangles& triangles) = 0;
    // Shows the frame.
    virtual void Present() = 0;

    // The graphics context is going away (the app goes to the background on
    // Android): free every GPU object while the context is still current.
    virtual void ReleaseResources() = 0;
    // With the new context current: build what ReleaseResources freed; meshes
    // and textures upload again on their next draw.
    virtual void CreateResources() = 0;
};

}  // namespace Engine
