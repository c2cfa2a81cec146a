#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"
#include "engine/core/PerlinNoise.h"
#include "engine/core/Random.h"

using namespace Engine;

TEST(Math, EulerAppliesZThenXThenY) {
    // z then x then y: forward (0,0,1) turned 90 about x points down, then 90 about y points... still down.
    Quaternion q = Math::Euler(90.0f, 90.0f, 0.0f);
    Vector3 f = q * Math::Forward;
    EXPECT_NEAR(f.y, -1.0f, 1e-5f);
    // Right (1,0,0) rotated 90 about z points up; then 90 about y leaves it up.
    Vector3 r = Math::Euler(0.0f, 90.0f, 90.0f) * Math::Right;
    EXPECT_NEAR(r.y, 1.0f, 1e-5f);
    // Yaw 90 turns forward to the right (left-handed, y up).
    Vector3 yawed = Math::Euler(0.0f, 90.0f, 0.0f) * Math::Forward;
    EXPECT_NEAR(yawed.x, 1.0f, 1e-5f);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    for (const Case& c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, -30}, {350, 340, 330}},
                          Case{{0, 370, 0}, {0, 10, 0}}, Case{{45, 180, 0}, {45, 180, 0}}}) {
        Vector3 e = Math::EulerAngles(Math::Euler(c.in));
        EXPECT_NEAR(e.x, c.out.x, 1e-3f);
        EXPECT_NEAR(e.y, c.out.y, 1e-3f);
        EXPECT_NEAR(e.z, c.out.z, 1e-3f);
    }
    // Just below zero stays slightly negative instead of wrapping to 360.
    float y = Math::EulerAngles(Math::Euler(0.0f, -0.001f, 0.0f)).y;
    EXPECT_LT(y, 0.0f);
    EXPECT_GT(y, -0.01f);
}

TEST(Math, EulerYawIsTheReadBacksYToTheBit) {
    // Walkers turn from the yaw read back each frame: the short cut must
    // give the very same float, at the poles and just below zero too.
    for (const Vector3& in :
         {Vector3{10, 20, 30}, Vector3{-10, -20, -30}, Vector3{0, -0.001f, 0}, Vector3{0, 359.99f, 0},
          Vector3{90, 45, 0}, Vector3{-90, 120, 10}, Vector3{89.99f, 200, 5}, Vector3{0, 180, 0}}) {
        Quaternion q = Math::Euler(in);
        EXPECT_EQ(Math::EulerYaw(q), Math::EulerAngles(q).y) << in.x << " " << in.y << " " << in.z;
    }
    Quaternion unnormalised{2.0f, 0.3f, 1.1f, -0.4f};
    EXPECT_EQ(Math::EulerYaw(unnormalised), Math::EulerAngles(unnormalised).y);
}

TEST(Math, EulerAboutOneAxisIsTheFullProductToTheBit) {
    // Posing turns most limbs about one axis; the short cut must give the
    // very bits of the three turns multiplied, signs of zero included.
    auto product = [](const Vector3& d) {
        return glm::angleAxis(d.y * Math::Deg2Rad, Math::Up) *
               glm::angleAxis(d.x * Math::Deg2Rad, Math::Right) *
               glm::angleAxis(d.z * Math::Deg2Rad, Math::Forward);
    };
    auto bits = [](const Quaternion& q) {
        std::array<std::uint32_t, 4> out{};
        std::memcpy(out.data(), &q, sizeof(out));
        return out;
    };
    for (float angle : {0.0f, -0.0f, 1e-40f, -1e-7f, 12.5f, -90.0f, 180.0f, 359.9f, -720.25f}) {
        for (const Vector3& in : {Vector3{angle, 0.0f, 0.0f}, Vector3{0.0f, angle, -0.0f},
                                  Vector3{-0.0f, 0.0f, angle}, Vector3{angle, -0.0f, -0.0f}}) {
            EXPECT_EQ(bits(Math::Euler(in)), bits(product(in))) << in.x << " " << in.y << " " << in.z;
        }
    }
}

TEST(Math, DegenerateVectors) {
    EXPECT_EQ(Math::Normalize(Vector3{1e-6f, 0.0f, 0.0f}), Vector3{0.0f});
    EXPECT_EQ(Math::LookRotation(Vector3{0.0f}), Math::Identity);
    EXPECT_EQ(Math::Angle(Vector3{0.0f}, Vector3{1, 0, 0}), 0.0f);
    EXPECT_NEAR(Math::Angle(Vector3{1, 0, 0}, Vector3{0, 0, 1}), 90.0f, 1e-4f);
    // cross((1,0,0),(0,0,1)) = (0,-1,0): negative about +y.
    EXPECT_NEAR(Math::SignedAngle({1, 0, 0}, {0, 0, 1}, Math::Up), -90.0f, 1e-4f);
    EXPECT_NEAR(Math::SignedAngle({1, 0, 0}, {-1, 0, 0}, Math::Up), 180.0f, 1e-4f);  // sign(0) is +1
    Vector3 f = Math::LookRotation({1, 0, 1}) * Math::Forward;
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5f);
}

TEST(Math, InterpolationClampsAndRoundingIsHalfToEven) {
    EXPECT_EQ(Math::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Math::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Math::RoundToInt(0.5f), 0);
    EXPECT_EQ(Math::RoundToInt(1.5f), 2);
    EXPECT_EQ(Math::RoundToInt(2.5f), 2);
    EXPECT_EQ(Math::RoundToInt(-0.5f), 0);
    EXPECT_EQ(Math::SmallestPositive, 1.401298e-45f);
}

TEST(Random, SameSeedSameSequenceAndRangesHonourTheirEnds) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.NextUInt(), b.NextUInt());
    }
    Random r(7);
    bool sawLow = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        float f = r.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Random, AdvanceEndsWhereThatManyDrawsEnd) {
    for (uint64_t draws : {0ull, 1ull, 2ull, 7ull, 64ull, 1000ull, 123457ull}) {
        Random drawn(9);
        Random skipped(9);
        for (uint64_t i = 0; i < draws; ++i) {
            drawn.Value();
        }
        skipped.Advance(draws);
        EXPECT_EQ(drawn.NextUInt(), skipped.NextUInt()) << draws;
        EXPECT_EQ(drawn.NextUInt(), skipped.NextUInt()) << draws;
    }
}

TEST(PerlinNoise, StaysInZeroToOneAndVaries) {
    float min = 1.0f;
    float max = 0.0f;
    for (int i = 0; i < 200; ++i) {
        float v = PerlinNoise::Sample(i * 0.37f, i * 0.11f);
        min = std::min(min, v);
        max = std::max(max, v);
    }
    EXPECT_GE(min, 0.0f);
    EXPECT_LE(max, 1.0f);
    EXPECT_GT(max - min, 0.2f);
}
