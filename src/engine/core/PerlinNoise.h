#pragma once
// 2D gradient noise mapped to about 0..1, deterministic for given inputs.

namespace Engine {

class PerlinNoise {
public:
    static float Sample(float x, float y);
};

}  // namespace Engine
