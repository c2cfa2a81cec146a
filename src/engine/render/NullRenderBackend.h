#pragma once
#include "engine/render/IRenderBackend.h"

namespace Engine {

// Draws nothing and needs no video device: headless runs without
// screenshots. Reports the drawable size it was given. Tests derive from it
// to record only the calls they look at.
class NullRenderBackend : public IRenderBackend {
public:
    explicit NullRenderBackend(PixelSize size = {720, 1280}) : _size(size) {}

    PixelSize DrawableSize() const override { return _size; }
    void BeginFrame(const FrameView&) override {}
    void DrawMeshes(const Mesh&, std::span<const MeshInstance>) override {}
    void DrawParticles(std::span<const ParticleInstance>, ParticleSettings::Blend) override {}
    void DrawScreenQuads(std::span<const ScreenQuad>, const Texture*) override {}
    void DrawScreenTriangles(const ScreenTriangles&) override {}
    void Present() override {}
    void ReleaseResources() override {}
    void CreateResources() override {}

private:
    PixelSize _size;
};

}  // namespace Engine
