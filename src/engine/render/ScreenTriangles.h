#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Engine {

class Texture;

// Indexed triangles drawn over the scene in drawable pixels from the
// bottom-left corner, command by command, each clipped to its rectangle.
// Either winding is drawn. Texture coordinates have v = 0 at the image's top
// row; the texture's colour is multiplied by the vertex tint, and a command
// without a texture draws the tint alone. Kept by the caller and refilled each
// frame, so that its vectors keep their capacity.
struct ScreenTriangles {
    struct Vertex {
        Vector2 Position;  // pixels
        Vector2 Uv;
        Color Tint;  // straight alpha
    };
    struct Command {
        uint32_t IndexOffset = 0;  // first index in Indices
        uint32_t IndexCount = 0;   // a multiple of 3
        // Pixels from the bottom-left corner; only pixels inside are drawn.
        Vector2 ClipMin{0.0f};
        Vector2 ClipMax{0.0f};
        const Texture* Source = nullptr;  // nullptr: solid tint
    };

    std::vector<Vertex> Vertices;
    std::vector<uint32_t> Indices;  // into Vertices
    std::vector<Command> Commands;

    void Clear() {
        Vertices.clear();
        Indices.clear();
        Commands.clear();
    }
};

}  // namespace Engine
