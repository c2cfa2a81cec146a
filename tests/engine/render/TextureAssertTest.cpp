/*
 * Expects Texture to abort with a telling message when a side is zero, the buffer misses width ×
 * height × 4 bytes, or SetPixels changes the byte count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/AssertDeathTest.h"
#include "engine/render/Texture.h"

using AssertTesting::AssertDeathTest;

TEST_F(AssertDeathTest, ATextureWhosePixelsDoNotMatchItsSize) {
    EXPECT_DEATH(Engine::Texture(0, 4, {}), "at least 1 × 1 pixels");
    EXPECT_DEATH(Engine::Texture(2, 2, std::vector<uint8_t>(12)), "width × height × 4 bytes");
    Engine::Texture texture(1, 1, std::vector<uint8_t>(4));
    EXPECT_DEATH(texture.SetPixels(std::vector<uint8_t>(8)), "keeps the texture's size");
}
