#include "presentation/TracerAim.h"

#include <gtest/gtest.h>

#include <vector>

#include "PresentationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleInstance.h"

using namespace Engine;
using namespace Volley;
using PresentationTesting::PresentationWorld;

namespace {

// A gun at the origin whose barrel points along +x (not at the target), with
// a tracer of fast sparks that would live long enough to fly 60 m.
struct Gun {
    explicit Gun(PresentationWorld& world) {
        GameObject& gun = world.Create("Gun", nullptr, {0.0f, 1.2f, 0.0f});
        gun.GetTransform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
        ParticleSettings settings;
        settings.BurstCount = 3;
        settings.MaxParticles = 12;
        settings.SpeedMin = 40.0f;
        settings.SpeedMax = 50.0f;
        settings.LifetimeMin = settings.LifetimeMax = 1.2f;
        settings.SpreadAngle = 0.0f;
        tracer = &world.Create("Tracer", &gun.GetTransform()).AddComponent<ParticleEffect>(settings);
    }

    std::vector<ParticleInstance> Sparks() const {
        std::vector<ParticleInstance> sparks;
        tracer->CollectInstances(sparks);
        return sparks;
    }

    ParticleEffect* tracer = nullptr;
};

TEST(TracerAim, SparksFlyFromTheMuzzleToTheTargetsBodyAndStopThere) {
    struct Case {
        const char* Name;
        bool HitBox;       // the target has a hit box centred 0.9 m above its feet
        bool Destroyed;    // the target is gone before the shot
        Vector3 AimPoint;  // where the sparks should head, or zero for down the barrel
    };
    const Vector3 feet{-6.0f, 0.0f, 20.0f};
    const Case cases[] = {
        {"a soldier with a hit box", true, false, feet + Vector3{0.0f, 0.9f, 0.0f}},
        {"a target with no body", false, false, feet + Vector3{0.0f, TracerAim::BodyHeight, 0.0f}},
        {"a destroyed target", true, true, Vector3{0.0f}},
    };
    for (const Case& c : cases) {
        PresentationWorld world;
        Gun gun(world);
        GameObject& target = world.Create("Target", nullptr, feet);
        if (c.HitBox) {
            GameObject& box = world.Create("HitBox", &target.GetTransform());
            box.AddComponent<BoxCollider>().SetCenter({0.0f, 0.9f, 0.0f});
            // A solid part elsewhere on the figure is not what is aimed at.
            world.Create("Boot", &target.GetTransform(), {0.0f, 0.0f, 0.3f}).AddComponent<BoxCollider>();
        }
        TracerAim aim;
        aim.SetTarget(target.GetTransform());
        if (c.Destroyed) {
            world.GetScene().Destroy(target);
        }
        world.Frames(1);

        const Vector3 muzzle = gun.tracer->GetTransform().Position();
        aim.Fire(*gun.tracer);
        world.Frames(10);
        std::vector<ParticleInstance> sparks = gun.Sparks();
        ASSERT_EQ(sparks.size(), 3u) << c.Name;
        for (const ParticleInstance& spark : sparks) {
            const Vector3 flown = spark.Position - muzzle;
            if (c.AimPoint == Vector3{0.0f}) {
                EXPECT_GT(glm::dot(glm::normalize(flown), Vector3{1.0f, 0.0f, 0.0f}), 0.999f) << c.Name;
                continue;
            }
            const Vector3 line = c.AimPoint - muzzle;
            EXPECT_GT(glm::dot(glm::normalize(flown), glm::normalize(line)), 0.999f) << c.Name;
            EXPECT_LE(glm::length(flown), glm::length(line) + 1e-3f) << c.Name;
        }
        // None flies on past the target: by the time the fastest would have
        // passed it, all have died.
        world.Frames(30);
        if (c.AimPoint != Vector3{0.0f}) {
            EXPECT_TRUE(gun.Sparks().empty()) << c.Name;
        }
    }
}

TEST(TracerAim, AWeaponAimedAtItsTargetFiresEveryShotAtIt) {
    PresentationWorld world;
    Gun gun(world);
    GameObject& gunObject = gun.tracer->GetTransform().Parent()->GetGameObject();
    auto& weapon = gunObject.AddComponent<Weapon>();
    weapon.SetTracer(gun.tracer);
    weapon.SetShootInterval(0.1f);
    GameObject& target = world.Create("Target", nullptr, {10.0f, 0.0f, 10.0f});
    weapon.AimAt(target.GetTransform());
    weapon.StartShooting();
    Vector3 point{0.0f};
    ASSERT_TRUE(weapon.Aim().AimPoint(point));
    // The target walks away; later shots follow it.
    target.GetTransform().SetPosition({-10.0f, 0.0f, 12.0f});
    world.Frames(9);
    const Vector3 muzzle = gun.tracer->GetTransform().Position();
    ASSERT_TRUE(weapon.Aim().AimPoint(point));
    EXPECT_GT(glm::dot(gun.tracer->GetTransform().Forward(), glm::normalize(point - muzzle)), 0.9999f);
}

// A gun re-aimed far more often than it fires asks for its target at each
// shot: the shot goes at the latest answer, and no answer keeps the last aim.
TEST(TracerAim, AGunThatAsksAtEachShotFiresAtTheLatestAnswer) {
    PresentationWorld world;
    Gun gun(world);
    GameObject& gunObject = gun.tracer->GetTransform().Parent()->GetGameObject();
    auto& weapon = gunObject.AddComponent<Weapon>();
    weapon.SetTracer(gun.tracer);
    weapon.SetShootInterval(0.1f);
    GameObject& first = world.Create("First", nullptr, {10.0f, 0.0f, 10.0f});
    GameObject& second = world.Create("Second", nullptr, {-10.0f, 0.0f, 12.0f});
    Transform* answer = nullptr;
    weapon.AimAtEachShot([&answer] { return answer; });
    const Vector3 muzzle = gun.tracer->GetTransform().Position();
    auto aimsAt = [&](const GameObject& target) {
        const Vector3 point = target.GetTransform().Position() + Vector3{0.0f, TracerAim::BodyHeight, 0.0f};
        return glm::dot(gun.tracer->GetTransform().Forward(), glm::normalize(point - muzzle)) > 0.9999f;
    };
    // No answer yet: the first shot flies down the barrel.
    weapon.StartShooting();
    world.Frames(1);
    Vector3 point{0.0f};
    EXPECT_FALSE(weapon.Aim().AimPoint(point));
    // Answers between two shots are not looked at; the next shot takes the latest.
    answer = &second.GetTransform();
    answer = &first.GetTransform();
    world.Frames(9);
    EXPECT_TRUE(aimsAt(first));
    answer = &second.GetTransform();
    world.Frames(9);
    EXPECT_TRUE(aimsAt(second));
    answer = nullptr;
    second.GetTransform().SetPosition({-12.0f, 0.0f, 8.0f});
    world.Frames(9);
    EXPECT_TRUE(aimsAt(second));
}

}  // namespace
