#pragma once

namespace Engine {

// A size in device pixels.
struct PixelSize {
    int Width = 0;
    int Height = 0;

    bool operator==(const PixelSize&) const = default;
};

}  // namespace Engine
