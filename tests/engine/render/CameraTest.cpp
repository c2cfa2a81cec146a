/*
 * Checks how a camera maps world points to pixels and back, how it builds rays through pixels, and
 * which camera counts as the main one. Screen points carry pixels from the bottom-left corner in x
 * and y and the distance along the view in z, and that depth is what makes the way back possible.
 * The fixture's scene holds the cameras a test adds, and the main-camera tests depend on the order
 * in which they were enabled.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace {

using Engine::Camera;
using Engine::Vector2;
using Engine::Vector3;

constexpr float Tolerance = 1e-3f;

// Compares each component by itself. Callers pass a wider tolerance where rounding error grows
// with distance.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = Tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ScreenCase {
    // Also becomes the suffix of the generated test's name, so it must be unique in its suite and
    // made of letters and digits.
    const char* Name;
    Vector3 World;
    Vector3 Screen;
};

class CameraTest : public ::testing::Test {
protected:
    // The returned reference points into the fixture's scene. The new camera is enabled at once,
    // so calling this also adds a candidate for Camera::Main().
    Camera& AddCamera(const Vector3& position, const Vector3& eulerDegrees = Vector3{0.0f}) {
        Engine::GameObject& object = scene.CreateGameObject("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(eulerDegrees);
        return object.AddComponent<Camera>();
    }

    // A new scene for each test, so no camera carries over to a test that expects none at the
    // start.
    Engine::Scene scene;
};

// Field of view 90°, 100 × 100 pixels, at the origin looking along +z: at
// distance d the view spans ±d both ways.
class PerspectiveScreenTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PerspectiveScreenTest, MapsWorldPointsToPixels) {
    Camera& camera = AddCamera({0.0f, 0.0f, 0.0f});
    camera.SetFieldOfView(90.0f);
    camera.SetPixelSize(100, 100);
    // At depth 5 the view spans ±5, so x = 1 is a fifth of the way from the centre to the edge: 50
    // + 0.2 × 50 = 60. Points outside the view are not clamped: x = 6 at depth 4 gives 50 + 1.5 ×
    // 50 = 125.
    ExpectVectorNear(camera.WorldToScreenPoint(GetParam().World), GetParam().Screen);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PerspectiveScreenTest,
    ::testing::Values(ScreenCase{"Centre", {0.0f, 0.0f, 7.0f}, {50.0f, 50.0f, 7.0f}},
                      ScreenCase{"RightIsRight", {1.0f, 0.0f, 5.0f}, {60.0f, 50.0f, 5.0f}},
                      ScreenCase{"UpIsUp", {0.0f, 2.5f, 5.0f}, {50.0f, 75.0f, 5.0f}},
                      ScreenCase{"BottomLeftCorner", {-4.0f, -4.0f, 4.0f}, {0.0f, 0.0f, 4.0f}},
                      ScreenCase{"BeyondTheEdge", {6.0f, 0.0f, 4.0f}, {125.0f, 50.0f, 4.0f}},
                      ScreenCase{"BehindHasNegativeDepth", {0.0f, 0.0f, -3.0f}, {50.0f, 50.0f, -3.0f}}),
    [](const auto& info) { return info.param.Name; });

// Orthographic size 5 on 200 × 100 pixels (aspect 2): the view spans
// x ±10 and y ±5 at every distance. The camera stands at z = -10.
class OrthographicScreenTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(OrthographicScreenTest, MapsWorldPointsToPixels) {
    Camera& camera = AddCamera({0.0f, 0.0f, -10.0f});
    camera.SetProjection(Camera::Projection::Orthographic);
    camera.SetOrthographicSize(5.0f);
    camera.SetPixelSize(200, 100);
    // For {3, -2.5, 7}: x is 100 + 3/10 × 100 = 130, y is 50 - 2.5/5 × 50 = 25, and the depth from
    // the camera at z = -10 is 17. The depth does not enter x or y.
    ExpectVectorNear(camera.WorldToScreenPoint(GetParam().World), GetParam().Screen);
}

INSTANTIATE_TEST_SUITE_P(
    Points, OrthographicScreenTest,
    ::testing::Values(ScreenCase{"Centre", {0.0f, 0.0f, 0.0f}, {100.0f, 50.0f, 10.0f}},
                      ScreenCase{"Right", {5.0f, 0.0f, 0.0f}, {150.0f, 50.0f, 10.0f}},
                      ScreenCase{"DepthDoesNotShrink", {3.0f, -2.5f, 7.0f}, {130.0f, 25.0f, 17.0f}},
                      ScreenCase{"TopRight", {10.0f, 5.0f, 90.0f}, {200.0f, 100.0f, 100.0f}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CameraTest, ACameraLookingStraightDownSeesWorldForwardAsScreenUp) {
    // Pitched 90° down from 10 m up: its up is the world's +z, its right +x.
    Camera& camera = AddCamera({0.0f, 10.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
    camera.SetFieldOfView(90.0f);
    camera.SetPixelSize(100, 100);
    ExpectVectorNear(camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f}), {50.0f, 50.0f, 10.0f});
    // At depth 10 the view spans ±10, so 5 m is halfway to the edge: 50 + 0.5 × 50 = 75.
    ExpectVectorNear(camera.WorldToScreenPoint({5.0f, 0.0f, 0.0f}), {75.0f, 50.0f, 10.0f});
    ExpectVectorNear(camera.WorldToScreenPoint({0.0f, 0.0f, 5.0f}), {50.0f, 75.0f, 10.0f});
}

TEST_F(CameraTest, AspectFollowsThePixelSizeUntilSetByHand) {
    Camera& camera = AddCamera({0.0f, 0.0f, 0.0f});
    camera.SetPixelSize(720, 1280);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    camera.SetAspect(2.0f);
    // Square pixels would give 1, but the value set by hand has to stay at 2.
    camera.SetPixelSize(100, 100);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    // Goes back to following the current 100 × 100, not the 720 × 1280 in force before SetAspect.
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorldPointsTheyCameFrom) {
    for (auto projection : {Camera::Projection::Perspective, Camera::Projection::Orthographic}) {
        // Turned about all three axes and moved off the origin, so a swapped axis or a rotation
        // undone in the wrong order cannot cancel out.
        Camera& camera = AddCamera({3.0f, 4.0f, -2.0f}, {20.0f, 35.0f, 10.0f});
        camera.SetProjection(projection);
        camera.SetPixelSize(720, 1280);
        for (const Vector3& world :
             {Vector3{3.0f, 2.0f, 8.0f}, Vector3{-1.0f, 0.0f, 12.0f}, Vector3{9.0f, 5.0f, 30.0f}}) {
            Vector3 screen = camera.WorldToScreenPoint(world);
            // The tolerance scales with depth, about 0.03 at depth 30. This needs points in front
            // of the camera, since a negative depth would make it negative.
            ExpectVectorNear(camera.ScreenToWorldPoint(screen), world, 1e-3f * screen.z);
        }
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePixel) {
    Camera& camera = AddCamera({1.0f, 2.0f, 3.0f}, {10.0f, -40.0f, 0.0f});
    camera.SetPixelSize(720, 1280);
    Vector3 target{-4.0f, 1.0f, 12.0f};
    Vector3 screen = camera.WorldToScreenPoint(target);
    // Only the pixel is passed on, without the depth, so the ray must find the target from x and y
    // alone.
    Engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(camera.WorldToScreenPoint(ray.Origin).z, camera.NearClip(), Tolerance);
    EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
    // With a direction of length 1, the distance from origin to target is also the parameter at
    // which the ray reaches it.
    ExpectVectorNear(ray.GetPoint(glm::distance(ray.Origin, target)), target, 1e-2f);

    // Orthographic rays are parallel to the view.
    camera.SetProjection(Camera::Projection::Orthographic);
    // A pixel far from the centre, where rays that fanned out as in perspective would clearly
    // differ from the forward direction.
    ray = camera.ScreenPointToRay({10.0f, 1000.0f});
    ExpectVectorNear(ray.Direction, camera.GetTransform().Forward());
}

TEST_F(CameraTest, MainPrefersATaggedCameraThenTheOneEnabledFirst) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = AddCamera({0.0f, 0.0f, 0.0f});
    Camera& second = AddCamera({0.0f, 0.0f, 0.0f});
    Camera& third = AddCamera({0.0f, 0.0f, 0.0f});
    // All three are enabled and none is tagged, so the one enabled earliest wins.
    EXPECT_EQ(Camera::Main(), &first);

    // Leaving and coming back makes it the newest.
    first.SetEnabled(false);
    first.SetEnabled(true);
    // The order is now second, third, first.
    EXPECT_EQ(Camera::Main(), &second);

    third.SetMainTag(true);
    EXPECT_EQ(Camera::Main(), &third);
    // A camera on an inactive object does not count, even when tagged, so the choice falls back to
    // the order.
    third.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);

    scene.Destroy(second.GetGameObject());
    // Destroy takes effect by this call at the latest, and `second` must not be used afterwards.
    // With third inactive, first is the only candidate left.
    scene.ProcessDestroyed();
    EXPECT_EQ(Camera::Main(), &first);
}

TEST_F(CameraTest, MainOfASceneIgnoresOtherScenes) {
    Engine::Scene other;
    Camera& elsewhere = other.CreateGameObject("Camera").AddComponent<Camera>();
    // A camera exists, but in the other scene; there is no fallback to it.
    EXPECT_EQ(Camera::MainOf(scene), nullptr);
    Camera& here = AddCamera({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Camera::MainOf(scene), &here);
    EXPECT_EQ(Camera::MainOf(other), &elsewhere);
}

}  // namespace
