#include "engine/render/ShadowFrustum.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;

constexpr float Distance = 90.0f;
constexpr float Margin = 60.0f;
constexpr int MapSize = 2048;

Vector3 ToMap(const Engine::ShadowFrustum& frustum, const Vector3& world) {
    Engine::Vector4 clip = frustum.ViewProjection * Engine::Vector4(world, 1.0f);
    return Vector3(clip) / clip.w;
}

struct FitCase {
    const char* Name;
    Vector3 Position;
    Vector3 Euler;  // camera rotation, degrees
    Vector3 Light;  // direction the light travels
};

class ShadowFrustumFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    ShadowFrustumFitTest() {
        const FitCase& c = GetParam();
        Engine::GameObject& eye = scene.CreateGameObject("Camera");
        eye.GetTransform().SetPosition(c.Position);
        eye.GetTransform().SetRotation(Engine::Math::Euler(c.Euler.x, c.Euler.y, c.Euler.z));
        camera = &eye.AddComponent<Engine::Camera>();
        camera->SetFieldOfView(60.0f);
        camera->SetNearClip(0.2f);
        camera->SetFarClip(250.0f);
        camera->SetPixelSize(720, 1280);
    }

    // A point of the view `depth` metres along it, at the fractions of the
    // half width and half height (-1..1) across.
    Vector3 ViewPoint(float depth, float across, float up) const {
        const Engine::Transform& t = camera->GetTransform();
        float halfHeight = depth * std::tan(camera->FieldOfView() * Engine::Math::Deg2Rad * 0.5f);
        float halfWidth = halfHeight * camera->Aspect();
        return t.Position() + t.Forward() * depth + t.Right() * (across * halfWidth) +
               t.Up() * (up * halfHeight);
    }

    Engine::Scene scene;
    Engine::Camera* camera = nullptr;
};

// Every point of the view nearer than the shadow distance lands inside the
// map, and so does a caster up to the margin towards the light from it.
TEST_P(ShadowFrustumFitTest, HoldsTheViewUpToTheShadowDistanceAndCastersTowardsTheLight) {
    const Vector3 light = Engine::Math::Normalize(GetParam().Light);
    Engine::ShadowFrustum frustum = Engine::ShadowFrustum::Fit(*camera, light, Distance, Margin, MapSize);
    for (float depth : {0.2f, 10.0f, 45.0f, Distance}) {
        for (float across : {-1.0f, 0.0f, 1.0f}) {
            for (float up : {-1.0f, 0.0f, 1.0f}) {
                Vector3 point = ViewPoint(depth, across, up);
                for (const Vector3& p : {point, point - light * (Margin - 1.0f)}) {
                    Vector3 map = ToMap(frustum, p);
                    EXPECT_LE(std::abs(map.x), 1.0f) << depth << " " << across << " " << up;
                    EXPECT_LE(std::abs(map.y), 1.0f) << depth << " " << across << " " << up;
                    EXPECT_LE(std::abs(map.z), 1.0f) << depth << " " << across << " " << up;
                }
            }
        }
    }
    // Depth grows along the light: what is nearer the light is nearer in the map.
    Vector3 point = ViewPoint(30.0f, 0.0f, 0.0f);
    EXPECT_LT(ToMap(frustum, point - light * 5.0f).z, ToMap(frustum, point).z);
}

// Turning the camera keeps the texel size (the slice's bounding sphere does
// not change), and moving it shifts the map by whole texels only, so edges
// do not crawl.
TEST_P(ShadowFrustumFitTest, KeepsItsTexelSizeAndMovesInWholeTexels) {
    const Vector3 light = Engine::Math::Normalize(GetParam().Light);
    Engine::ShadowFrustum before = Engine::ShadowFrustum::Fit(*camera, light, Distance, Margin, MapSize);
    EXPECT_GT(before.TexelSize, 0.0f);

    Engine::Transform& eye = camera->GetTransform();
    eye.SetRotation(eye.Rotation() * Engine::Math::Euler(7.0f, 23.0f, 0.0f));
    eye.SetPosition(eye.Position() + Vector3{3.37f, 0.0f, -1.91f});
    Engine::ShadowFrustum after = Engine::ShadowFrustum::Fit(*camera, light, Distance, Margin, MapSize);
    EXPECT_FLOAT_EQ(after.TexelSize, before.TexelSize);

    // A fixed world point moves across the map by a whole number of texels.
    const Vector3 fixed{1.0f, 0.0f, 20.0f};
    Vector3 a = ToMap(before, fixed);
    Vector3 b = ToMap(after, fixed);
    for (float shift : {(b.x - a.x) * MapSize / 2.0f, (b.y - a.y) * MapSize / 2.0f}) {
        EXPECT_NEAR(shift, std::round(shift), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, ShadowFrustumFitTest,
    ::testing::Values(
        FitCase{"StartView", {0.0f, 30.0f, -40.0f}, {35.0f, 0.0f, 0.0f}, {-0.3f, -0.77f, 0.56f}},
        FitCase{"LowFlight", {5.0f, 6.0f, 10.0f}, {5.0f, 40.0f, 0.0f}, {-0.3f, -0.77f, 0.56f}},
        FitCase{"StraightDown", {0.0f, 40.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        FitCase{"LowSun", {0.0f, 20.0f, -30.0f}, {30.0f, 180.0f, 0.0f}, {1.0f, -0.1f, 0.0f}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.Name; });

}  // namespace
