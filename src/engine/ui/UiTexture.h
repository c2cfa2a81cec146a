#pragma once
#include <cstdint>

namespace Engine {

// Texture ids used in UI draw lists. The renderer binds its own texture for
// each: the two atlases the UI generates, the debug GUI's font, and textures
// the application registers for sprite regions.
struct UiTexture {
    // SpriteAtlas::Shared(): white texels and the procedural shapes, 8-bit alpha.
    static constexpr uint32_t Sprites = 0;
    // The context's FontAtlas: the baked glyphs, 8-bit alpha.
    static constexpr uint32_t Font = 1;
    // DebugGui::FontBitmap(): the debug GUI's glyphs, 8-bit alpha.
    static constexpr uint32_t DebugFont = 2;
    // Ids from here on are the application's RGBA textures.
    static constexpr uint32_t FirstApplication = 16;
};

}  // namespace Engine
