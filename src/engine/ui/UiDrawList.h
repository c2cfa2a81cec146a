#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace Engine {

// The UI's draw data for one frame: textured quads in screen pixels (origin
// bottom left), in painter's order; texture coordinates follow the renderer's
// screen quads. The renderer draws them as they come,
// alpha-blended, with the texture named by each quad (see UiTexture). The
// list is meant to be reused: Clear keeps its storage, so a steady frame
// allocates nothing.
struct UiDrawList {
    struct Quad {
        Vector2 Position;  // bottom-left corner, pixels
        Vector2 Size;      // pixels
        Vector2 UvMin;     // texture coordinates at the top-left corner (v = 0 is a texture's top row)
        Vector2 UvMax;     // texture coordinates at the bottom-right corner
        Vector4 Color;     // straight (not premultiplied) RGBA, 0..1
        uint32_t Texture = 0;
    };

    // Filled vector shapes: solid-coloured triangles over Vertices, drawn
    // after the quads before BeforeQuad and ahead of the rest, so they keep
    // their place in painter's order. Only pixels inside Clip are drawn.
    struct Vertex {
        Vector2 Position;  // pixels
        Vector4 Color;     // straight RGBA, 0..1
    };
    struct Shape {
        uint32_t BeforeQuad = 0;
        uint32_t IndexOffset = 0;
        uint32_t IndexCount = 0;  // a multiple of 3
        UiRect Clip;
    };

    std::vector<Quad> Quads;
    std::vector<Vertex> Vertices;
    std::vector<uint32_t> Indices;  // into Vertices
    std::vector<Shape> Shapes;

    void Clear() {
        Quads.clear();
        Vertices.clear();
        Indices.clear();
        Shapes.clear();
    }
    void Add(const Quad& quad) { Quads.push_back(quad); }
    // Starts a shape at this point of the order; its triangles are the
    // indices added until the next shape starts.
    void BeginShape(const UiRect& clip) {
        Shapes.push_back(
            {static_cast<uint32_t>(Quads.size()), static_cast<uint32_t>(Indices.size()), 0, clip});
    }
    uint32_t AddVertex(const Vector2& position, const Vector4& color) {
        Vertices.push_back({position, color});
        return static_cast<uint32_t>(Vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        Indices.insert(Indices.end(), {a, b, c});
        Shapes.back().IndexCount += 3;
    }
    // Adds the part of `quad` inside `clip`, with its texture coordinates cut
    // to match; nothing when they do not overlap.
    void AddClipped(const Quad& quad, const UiRect& clip);
};

}  // namespace Engine
