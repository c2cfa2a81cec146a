/*
 * Checks how a camera keeps its authored width when the screen shape changes, and how a presenter
 * moves and shakes a camera mounted on a rig. The width tests set a pixel size, run the scene's
 * start or late update and read the resulting field of view or orthographic size. The presenter
 * tests drive a tween manager by hand and look at the rig and the camera separately, since moves
 * go to the rig while shakes go to the camera's local position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "framework/camera/CameraConstantWidth.h"
#include "framework/camera/CameraPresenter.h"

using namespace Engine;
using Gantry::CameraConstantWidth;
using Gantry::CameraPresenter;

namespace {

// The camera is a child of the rig, so its world pose combines the rig's pose with its own local
// one. The tween manager is declared before the scene and therefore outlives the components that
// use it.
struct CameraRig {
    TweenManager tweens;
    Scene scene;
    bool provided = (scene.Context().Provide(tweens), true);
    GameObject& rig = scene.CreateGameObject("Rig");
    GameObject& eye = scene.CreateGameObject("Camera", &rig.GetTransform());
    Camera& camera = eye.AddComponent<Camera>();
    CameraPresenter& presenter = rig.AddComponent<CameraPresenter>();

    CameraRig() { camera.SetMainTag(true); }
    void Seconds(float s) {
        // An update of zero length comes first, so a newly made tween has had its first update
        // before the real time is counted.
        tweens.Update(0.0f, 0.0f);
        tweens.Update(s, s);
    }
};

}  // namespace

TEST(CameraConstantWidth, KeepsTheAuthoredWidthAcrossAspects) {
    struct Case {
        int width, height;
        float widthOrHeight;
        Camera::Projection projection;
        float expected;  // field of view or orthographic size
    };
    // Horizontal fov of 60 degrees vertical at 720 × 1280 is 2·atan(tan 30° · 0.5625).
    float horizontal = 2.0f * std::atan(std::tan(30.0f * Math::Deg2Rad) * 0.5625f);
    // The half width is tan 30° · 0.5625, about 0.325. Divided by the aspect 0.45 it gives 0.722,
    // whose arctangent doubled is about 71.6 degrees.
    float tallFov = 2.0f * std::atan(std::tan(horizontal / 2.0f) / (1080.0f / 2400.0f)) * Math::Rad2Deg;
    // WidthOrHeight 0 keeps the width, 1 keeps the height and so the 60 degrees, and 0.5 lands
    // midway, at about 65.8. The orthographic half width is 10 · 0.5625 = 5.625, and over an
    // aspect of 0.45 that needs a size of 12.5.
    for (const Case& c : {Case{720, 1280, 0.0f, Camera::Projection::Perspective, 60.0f},
                          Case{1080, 2400, 0.0f, Camera::Projection::Perspective, tallFov},
                          Case{1080, 2400, 1.0f, Camera::Projection::Perspective, 60.0f},
                          Case{1080, 2400, 0.5f, Camera::Projection::Perspective, (tallFov + 60.0f) / 2.0f},
                          Case{1080, 2400, 0.0f, Camera::Projection::Orthographic, 10.0f * 0.5625f / 0.45f},
                          Case{720, 1280, 0.0f, Camera::Projection::Orthographic, 10.0f}}) {
        Scene scene;
        auto& object = scene.CreateGameObject("Camera");
        auto& camera = object.AddComponent<Camera>();
        camera.SetProjection(c.projection);
        camera.SetFieldOfView(60.0f);
        camera.SetOrthographicSize(10.0f);
        // The size is set before RunStart, so the first fit already sees the final aspect.
        camera.SetPixelSize(c.width, c.height);
        auto& constant = object.AddComponent<CameraConstantWidth>();
        constant.WidthOrHeight = c.widthOrHeight;
        scene.RunStart();
        float actual = c.projection == Camera::Projection::Perspective ? camera.FieldOfView()
                                                                       : camera.OrthographicSize();
        EXPECT_NEAR(actual, c.expected, 1e-3f) << c.width << "x" << c.height << " w=" << c.widthOrHeight;
    }
}

// The renderer gives the camera the screen's size when it first draws, after
// the frame in which the component started; a phone may turn later on.
TEST(CameraConstantWidth, RefitsWhenTheCameraAspectChangesAfterStart) {
    Scene scene;
    auto& object = scene.CreateGameObject("Camera");
    auto& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(60.0f);
    object.AddComponent<CameraConstantWidth>();
    scene.RunStart();
    scene.RunLateUpdate();
    EXPECT_NEAR(camera.FieldOfView(), 60.0f, 1e-4f);  // the default 720 × 1280

    // The same formula used the other way round: dividing by 1280/720 multiplies by 0.5625, which
    // turns the vertical 60 degrees into the horizontal angle of about 36.
    float horizontal = CameraConstantWidth::CalcVerticalFov(60.0f, 1280.0f / 720.0f);
    struct Case {
        int width, height;
    };
    // The screen turns tall, then wide (about 16.6 degrees), then back to the authored shape.
    // Returning to 60 shows that a fit starts from the authored width and not from the previous
    // result.
    for (const Case& c : {Case{1080, 2400}, Case{2400, 1080}, Case{720, 1280}}) {
        camera.SetPixelSize(c.width, c.height);
        scene.RunUpdate();
        scene.RunLateUpdate();
        float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_NEAR(camera.FieldOfView(), CameraConstantWidth::CalcVerticalFov(horizontal, aspect), 1e-3f)
            << c.width << "x" << c.height;
    }
    EXPECT_NEAR(camera.FieldOfView(), 60.0f, 1e-3f);
    camera.SetPixelSize(1080, 2400);
    // No update pass runs this time, so the late update alone has to notice the new size.
    scene.RunLateUpdate();
    EXPECT_NEAR(camera.FieldOfView(), 71.6f, 0.05f);
}

TEST(CameraPresenter, AnimatedMoveSnapsThePitchAndAnimatesOnlyTheRig) {
    CameraRig world;
    world.eye.GetTransform().SetLocalRotation(Math::Euler(30.0f, 0.0f, 0.0f));
    Quaternion target = Math::Euler(0.0f, 90.0f, 0.0f);
    world.presenter.MoveToAnimated({10.0f, 0.0f, 0.0f}, target, 1.0f, Ease::Linear);
    // The camera's 30 degrees of pitch are gone before any tween update has run.
    EXPECT_EQ(world.eye.GetTransform().LocalRotation(), Math::Identity);
    world.Seconds(0.5f);
    // The sequence runs linearly; the move inside it keeps the default OutQuad: 0.75 at half time.
    EXPECT_NEAR(world.rig.GetTransform().Position().x, 7.5f, 1e-3f);
    EXPECT_EQ(world.eye.GetTransform().LocalRotation(), Math::Identity);
    // 0.5 and 0.6 seconds pass the one-second duration, so the rig must now rest at its target.
    world.Seconds(0.6f);
    EXPECT_NEAR(world.rig.GetTransform().Position().x, 10.0f, 1e-4f);
    // Compared by angle and not by component, because a quaternion and its negative describe the
    // same rotation.
    EXPECT_NEAR(Math::Angle(world.rig.GetTransform().Rotation(), target), 0.0f, 1e-2f);
}

TEST(CameraPresenter, MoveToGivesThePoseToTheRigOrTheEulerRotationToTheCamera) {
    CameraRig world;
    world.eye.GetTransform().SetLocalRotation(Math::Euler(20.0f, 0.0f, 0.0f));
    // The type of the second argument decides who turns: a Quaternion goes to the rig and leaves
    // the camera's local pitch, while a Vector3 of Euler angles becomes the camera's world
    // rotation. The position goes to the rig in both cases.
    world.presenter.MoveTo({1, 2, 3}, Math::Euler(0, 45, 0));
    EXPECT_NEAR(world.eye.GetTransform().LocalEulerAngles().x, 20.0f, 1e-3f);  // pitch kept
    world.presenter.MoveTo({4, 5, 6}, Vector3{10, 0, 0});
    EXPECT_NEAR(Math::Angle(world.eye.GetTransform().Rotation(), Math::Euler(10, 0, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(world.rig.GetTransform().Position().z, 6.0f, 1e-5f);
}

TEST(CameraPresenter, SecondShakeCompletesTheFirstAtRest) {
    CameraRig world;
    Random::Shared().Seed(3);
    world.eye.GetTransform().SetLocalPosition({0, 1, 0});
    Tween first = world.presenter.Shake(1.0f, 2.0f);
    world.Seconds(0.3f);
    // Makes sure the shake has really displaced the camera; without this the check for rest below
    // would prove nothing.
    EXPECT_GT(glm::length(world.eye.GetTransform().LocalPosition() - Vector3{0, 1, 0}), 1e-3f);
    // The first shake must be completed before the second begins, or the second would take the
    // displaced position as the camera's place.
    world.presenter.Shake(1.0f, 2.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_NEAR(glm::length(world.eye.GetTransform().LocalPosition() - Vector3{0, 1, 0}), 0.0f, 1e-4f);
}

TEST(CameraPresenter, AShakeFollowsTheRigAsItGlidesAndEndsAtTheCamerasPlaceInIt) {
    CameraRig world;
    world.eye.GetTransform().SetLocalPosition({0, 1, 0});
    Random own(11);
    // A copy of the shared generator gives the same next value as long as nothing has been drawn
    // from the original since.
    Random before = Random::Shared();
    world.presenter.Shake(0.5f, 0.5f, own);
    // The game's shared source is not drawn from for a shake with its own.
    EXPECT_EQ(Random::Shared().Value(), before.Value());
    world.tweens.Update(0.0f, 0.0f);
    // The rig jumps in the middle of the shake. The camera may be half a unit off it in x, plus a
    // small tolerance, but must not stay behind near 0.
    world.rig.GetTransform().SetPosition({10, 0, 0});
    world.tweens.Update(0.2f, 0.2f);
    EXPECT_NEAR(world.eye.GetTransform().Position().x, 10.0f, 0.51f);
    world.rig.GetTransform().SetPosition({20, 0, 0});
    // 0.2 and 0.4 seconds outlast the shake of half a second, so the camera is back at its local
    // (0, 1, 0), which is (20, 1, 0) in the world.
    world.tweens.Update(0.4f, 0.4f);
    EXPECT_NEAR(glm::length(world.eye.GetTransform().Position() - Vector3{20, 1, 0}), 0.0f, 1e-4f);
}
