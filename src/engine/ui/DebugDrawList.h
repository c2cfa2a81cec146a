#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace Engine {

// The debug GUI's draw data for one frame: indexed triangles in screen pixels
// (origin bottom left), drawn command by command, alpha-blended, with a
// scissor rectangle each. Triangles come in either winding: draw them with
// culling off.
struct DebugDrawList {
    struct Vertex {
        Vector2 Position;  // pixels
        Vector2 Uv;        // v = 0 at the texture's top row
        Vector4 Color;     // straight RGBA, 0..1
    };
    struct Command {
        uint32_t IndexOffset = 0;  // first index in Indices
        uint32_t IndexCount = 0;
        UiRect Clip;           // pixels, origin bottom left
        uint32_t Texture = 0;  // a UiTexture id
    };

    std::vector<Vertex> Vertices;
    std::vector<uint32_t> Indices;
    std::vector<Command> Commands;

    void Clear() {
        Vertices.clear();
        Indices.clear();
        Commands.clear();
    }
};

}  // namespace Engine
