#include "engine/ui/VectorPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Engine::Vector2;
using Engine::VectorPath;

namespace {

float TriangleArea(const Vector2& a, const Vector2& b, const Vector2& c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

std::vector<Vector2> Star(int points, float outer, float inner) {
    std::vector<Vector2> star;
    for (int i = 0; i < points * 2; ++i) {
        float angle = 1.5707963f + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        float radius = i % 2 == 0 ? outer : inner;
        star.push_back({0.5f + radius * std::cos(angle), 0.5f + radius * std::sin(angle)});
    }
    return star;
}

}  // namespace

// The triangles must cover the outline exactly once: every one wound
// counter-clockwise, their areas adding up to the outline's, for convex and
// concave outlines given in either order.
TEST(VectorPath, TrianglesTileTheOutlineOnceWhateverItsWinding) {
    struct Case {
        const char* Name;
        std::vector<Vector2> Points;
        float Area;
    };
    const std::vector<Vector2> star = Star(5, 0.5f, 0.2f);
    float starArea = 10.0f * 0.5f * 0.5f * 0.2f * std::sin(3.14159265f / 5.0f);
    std::vector<Vector2> reversedStar(star.rbegin(), star.rend());
    const Case cases[] = {
        {"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f},
        {"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1.0f},
        // An L: the reflex corner at (0.5, 0.5) must not be clipped as an ear.
        {"LShape", {{0, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 1}}, 0.75f},
        {"Star", star, starArea},
        {"ClockwiseStar", reversedStar, starArea},
        // Three corners in a row add nothing and must not stop the clipping.
        {"CollinearCorner", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f},
    };
    for (const Case& c : cases) {
        std::string error;
        auto path = VectorPath::Make(c.Points, error);
        ASSERT_NE(path, nullptr) << c.Name << ": " << error;
        const auto& points = path->Points();
        const auto& triangles = path->Triangles();
        ASSERT_EQ(triangles.size(), 3 * (points.size() - 2)) << c.Name;
        float area = 0.0f;
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            float piece =
                TriangleArea(points[triangles[t]], points[triangles[t + 1]], points[triangles[t + 2]]);
            EXPECT_GE(piece, 0.0f) << c.Name << " triangle " << t / 3;
            area += piece;
        }
        EXPECT_NEAR(area, c.Area, 1e-4f) << c.Name;
    }
}

TEST(VectorPath, OutlinesThatCannotBeFilledAreRefusedWithAReason) {
    struct Case {
        std::vector<Vector2> Points;
        const char* Reason;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 1}}, "at least 3 points, got 2"},
        {{{0, 0}, {1.2f, 0}, {1, 1}}, "unit square"},
        {{{0, 0}, {1, 0}, {std::nanf(""), 1}}, "unit square"},
        {{{0, 0}, {0.5f, 0.5f}, {1, 1}}, "no area"},
        // A bow tie: its edges cross in the middle.
        {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "crosses itself"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(VectorPath::Make(c.Points, error), nullptr) << c.Reason;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}
