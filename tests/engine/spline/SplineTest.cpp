/*
 * Checks that a spline turns a parameter from 0 to 1 into a position and tangent by share of its
 * length. The cases cover straight and curved sides, open and closed paths, a moved, turned and
 * scaled object, and paths with too few or repeated points. Expected values are worked out by hand
 * from the points, so changing a point means working them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/VectorNear.h"
#include "engine/scene/Scene.h"
#include "engine/spline/Spline.h"

using namespace Engine;

namespace {

const std::vector<Vector3> Square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};

}  // namespace

TEST(Spline, OpenPathEndsAndMiddleByDistance) {
    // Uneven spacing on a line: the middle of t is the middle of the length.
    for (auto mode : {Spline::Interpolation::Linear, Spline::Interpolation::CatmullRom}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Scene scene;
        auto& spline = scene.CreateGameObject("Path").AddComponent<Spline>();
        spline.SetInterpolation(mode);
        spline.SetPoints({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
        EXPECT_NEAR(spline.Length(), 4.0f, 1e-5f);
        struct Case {
            float T;
            Vector3 Position;
        };
        // T 0.25 of 4 m is 1 m, which is the second point; a split by point count would put that
        // point at 0.5. Values outside 0 to 1 clamp to the ends.
        for (Case c : {Case{0.0f, {0, 0, 0}}, Case{0.25f, {1, 0, 0}}, Case{0.5f, {2, 0, 0}},
                       Case{1.0f, {4, 0, 0}}, Case{-1.0f, {0, 0, 0}}, Case{7.0f, {4, 0, 0}}}) {
            SCOPED_TRACE(c.T);
            Spline::Sample sample = spline.Evaluate(c.T);
            ExpectVectorNear(sample.Position, c.Position, 1e-3f);
            ExpectVectorNear(sample.Tangent, {1, 0, 0});
        }
    }
}

TEST(Spline, ClosedCatmullRomSquare) {
    Scene scene;
    auto& spline = scene.CreateGameObject("Path").AddComponent<Spline>();
    // No interpolation is set here, so the expected bulge also relies on a new spline starting out
    // as Catmull-Rom.
    spline.SetPoints(Square);
    spline.SetClosed(true);
    // At a point the tangent runs from the previous point to the next.
    ExpectVectorNear(spline.Evaluate(0.0f).Tangent, Math::Normalize(Vector3{1, 0, -1}));
    ExpectVectorNear(spline.Evaluate(0.0f).Position, {0, 0, 0});
    ExpectVectorNear(spline.Evaluate(1.0f).Position, {0, 0, 0});
    // By symmetry: half the length is the opposite corner, an eighth the
    // middle of the first side, which bulges out to z = -1/8.
    ExpectVectorNear(spline.Evaluate(0.5f).Position, {1, 0, 1}, 1e-3f);
    // Halfway along a side, uniform Catmull-Rom weighs the four points -1/16, 9/16, 9/16 and
    // -1/16. Both outer points lie at z = 1 and both inner ones at z = 0, which gives z = -2/16.
    ExpectVectorNear(spline.Evaluate(0.125f).Position, {0.5f, 0, -0.125f}, 1e-3f);
    ExpectVectorNear(spline.Evaluate(0.125f).Tangent, {1, 0, 0}, 1e-3f);
    EXPECT_GT(spline.Length(), 4.0f);  // bulging sides are longer than the square

    spline.SetInterpolation(Spline::Interpolation::Linear);
    EXPECT_NEAR(spline.Length(), 4.0f, 1e-5f);
    // 0.875 of 4 m is 3.5 m, halfway down the closing side from (0, 0, 1) to the first point.
    ExpectVectorNear(spline.Evaluate(0.875f).Position, {0, 0, 0.5f});
    ExpectVectorNear(spline.Evaluate(0.875f).Tangent, {0, 0, -1});
}

TEST(Spline, EvaluatesInWorldSpaceAndFollowsItsObject) {
    Scene scene;
    auto& object = scene.CreateGameObject("Path");
    auto& spline = object.AddComponent<Spline>();
    spline.SetInterpolation(Spline::Interpolation::Linear);
    spline.SetPoints({{0, 0, 0}, {0, 0, 2}});
    // Measured once before the object moves, so the later checks also show that a length already
    // read does not go stale.
    EXPECT_NEAR(spline.Length(), 2.0f, 1e-5f);

    object.GetTransform().SetPosition({10, 0, 0});
    object.GetTransform().SetRotation(Math::Euler(0, 90, 0));  // +z turns to +x
    object.GetTransform().SetLocalScale(Vector3{3.0f});
    EXPECT_NEAR(spline.Length(), 6.0f, 1e-4f);
    // The local middle (0, 0, 1) scales to 3 m, turns to +x and shifts by 10, which gives 13.
    ExpectVectorNear(spline.Evaluate(0.5f).Position, {13, 0, 0});
    ExpectVectorNear(spline.Evaluate(0.5f).Tangent, {1, 0, 0});
    ExpectVectorNear(spline.GetWorldPoint(1), {16, 0, 0});
}

TEST(Spline, DegeneratePaths) {
    Scene scene;
    auto& object = scene.CreateGameObject("Path");
    object.GetTransform().SetPosition({1, 2, 3});
    auto& spline = object.AddComponent<Spline>();
    // With no points the spline has no length, and sampling falls back to the object's own
    // position.
    EXPECT_EQ(spline.Length(), 0.0f);
    ExpectVectorNear(spline.Evaluate(0.5f).Position, {1, 2, 3});

    spline.AddPoint({1, 0, 0});
    EXPECT_EQ(spline.Length(), 0.0f);
    ExpectVectorNear(spline.Evaluate(0.5f).Position, {2, 2, 3});
    // One point has no direction, so the tangent is zero rather than a unit vector; code that
    // normalises or looks along it has to allow for that.
    EXPECT_EQ(spline.Evaluate(0.5f).Tangent, Vector3{0.0f});

    // Two points, closed: there and back.
    spline.AddPoint({3, 0, 0});
    spline.SetClosed(true);
    spline.SetInterpolation(Spline::Interpolation::Linear);
    EXPECT_NEAR(spline.Length(), 4.0f, 1e-5f);
    // 0.75 of 4 m is 3 m: 2 m out and 1 m back, local x = 2, plus the object's x of 1.
    ExpectVectorNear(spline.Evaluate(0.75f).Position, {3, 2, 3});
    ExpectVectorNear(spline.Evaluate(0.75f).Tangent, {-1, 0, 0});

    // A repeated point adds no length and no hole.
    spline.SetClosed(false);
    spline.SetPoints({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    EXPECT_NEAR(spline.Length(), 4.0f, 1e-5f);
    // T 0.5 is 2 m, exactly on the doubled point, where dividing by the length of the empty
    // segment would fail.
    ExpectVectorNear(spline.Evaluate(0.5f).Position, {3, 2, 3});
    ExpectVectorNear(spline.Evaluate(0.75f).Position, {4, 2, 3});
}
