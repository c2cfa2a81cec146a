// The shipped unit content loads through the registries and builds armed,
// posable units whose bones are kinematic ragdoll parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PresentationWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetDescription.h"
#include "engine/content/ComponentDescription.h"
#include "engine/content/EngineContent.h"
#include "engine/di/Container.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "presentation/InfantryPose.h"
#include "presentation/InfantryWeaponBuilder.h"
#include "presentation/InfantryWeaponFactory.h"
#include "presentation/InfantryWeaponFactoryConfig.h"
#include "presentation/PresentationContent.h"
#include "presentation/RagdollLayer.h"
#include "presentation/TankPresenter.h"
#include "presentation/TankTurret.h"
#include "presentation/VehicleRotorPresenter.h"

using namespace Engine;
using namespace Volley;
using PresentationTesting::PresentationWorld;

namespace {

// Stand-ins for the unit types, with the authored fields the unit content uses.
struct UnitConfigStandIn : Asset {
    // The two speeds and the two durations all land in the one Speed member, which no test here
    // reads. Cost and Power get members of their own because the cases compare them with exact
    // numbers.
    static void Describe(AssetDescription<UnitConfigStandIn>& d) {
        d.Field("_patrolMoveSpeed", &UnitConfigStandIn::Speed)
            .Field("_panicMoveSpeed", &UnitConfigStandIn::Speed)
            .Field("_rotatingIdleDuration", &UnitConfigStandIn::Speed)
            .Field("_panicDuration", &UnitConfigStandIn::Speed)
            .Field("_cost", &UnitConfigStandIn::Cost)
            .Field("_power", &UnitConfigStandIn::Power)
            .Field("_ignorePanic", &UnitConfigStandIn::IgnorePanic);
    }
    float Speed = 0.0f;
    int Cost = 0;
    int Power = 0;
    bool IgnorePanic = false;
};

// The plain base of the kinds below. Tests ask for GetComponent<UnitStandIn>() and so reach Config
// without knowing whether the file named an InfantryUnit or a MilitantUnit.
struct UnitStandIn : Component {
    const UnitConfigStandIn* Config = nullptr;
};
// One registered type per content name.
template <int Kind>
struct UnitKindStandIn : UnitStandIn {
    // The field belongs to the base, so each kind describes the same pointer, and Required makes a
    // unit file that names no config a load error instead of a null Config.
    static void Describe(ComponentDescription<UnitKindStandIn>& d) {
        d.Field("_config", &UnitStandIn::Config).Required();
    }
};

// Everything the unit content names, registered before the database reads it.
struct UnitRegistries {
    // Filling both registries in the constructor means that a member declared after this struct
    // can read content at once. The template argument makes the two kinds distinct C++ types, as
    // each content name is registered with its own type.
    UnitRegistries() {
        RegisterEngineContent(components, assets);
        RegisterPresentationContent(components, assets);
        components.Register<UnitKindStandIn<0>>("InfantryUnit");
        components.Register<UnitKindStandIn<1>>("MilitantUnit");
        assets.Register<UnitConfigStandIn>("UnitConfig");
    }
    ComponentRegistry components;
    AssetRegistry assets;
};

// Google Test makes a new fixture for each TEST_F, so units, loaded assets and recorded errors do
// not carry over from one test to the next.
class UnitContentTest : public ::testing::Test {
protected:
    // Runs once every member is built and before the test body, so the scene and the weapon
    // factory are in the container by the time the first unit is instantiated.
    UnitContentTest() {
        container.SetScene(world.GetScene());
        container.BindInstance<InfantryWeaponFactory>(factory);
    }

    // The checkout's content when ctest names it, else the one compiled in,
    // so the test binary also runs on its own.
    static std::filesystem::path ContentRoot() {
        // An empty variable counts as unset. The variable names the root of the checkout, so
        // "content" is added to it: /src becomes /src/content. The compiled-in path already is the
        // content directory and is used as it stands.
        const char* source = std::getenv("VOLLEY_SOURCE_DIR");
        return source != nullptr && *source != '\0' ? std::filesystem::path(source) / "content"
                                                    : std::filesystem::path(VOLLEY_CONTENT_DIR);
    }

    // The file is relative to the content root, as in "units/tank.json". Building goes through the
    // container, which knows the scene and the weapon factory.
    GameObject& Build(const std::string& file) { return container.Instantiate(database.LoadTemplate(file)); }

    // The order of these members matters, since they are built from top to bottom: the database
    // takes the filled registries, and the factory loads its config from the database. They are
    // destroyed in reverse, so the factory and container go before the database, and the world
    // goes last.
    PresentationWorld world;
    UnitRegistries registries;
    AssetDatabase database{ContentRoot(), registries.components, registries.assets};
    InfantryWeaponFactory factory{
        database.Load<InfantryWeaponFactoryConfig>("configs/infantry_weapon_factory.json")};
    Container container;
};

// One soldier file and what must come out of it. Gun is the name of the weapon's game object, not
// a path.
struct SoldierCase {
    const char* File;
    const char* Gun;
    int Cost;
    int Power;
};

TEST_F(UnitContentTest, EverySoldierBuildsArmedWithKinematicRagdollBones) {
    const SoldierCase cases[] = {{"units/rifleman.json", "M5", 100, 10},
                                 {"units/assault.json", "Ak47", 180, 18},
                                 {"units/shotgunner.json", "Shotgun", 140, 14},
                                 {"units/officer.json", "Pistol", 400, 8}};
    for (const SoldierCase& c : cases) {
        GameObject& soldier = Build(c.File);
        const UnitConfigStandIn* config = soldier.GetComponent<UnitStandIn>()->Config;
        ASSERT_NE(config, nullptr) << c.File;
        EXPECT_EQ(config->Cost, c.Cost) << c.File;
        EXPECT_EQ(config->Power, c.Power) << c.File;
        EXPECT_NE(soldier.GetComponent<NavMeshAgent>(), nullptr) << c.File;
        EXPECT_NE(soldier.GetComponent<BaseMilitantPresenter>(), nullptr) << c.File;

        // No frame has run since Build, so the gun must already have been made while the soldier
        // was instantiated.
        const Ref<Weapon>& gun = soldier.GetComponent<InfantryWeaponBuilder>()->GetWeapon();
        ASSERT_TRUE(gun) << c.File;
        EXPECT_EQ(gun->GetGameObject().Name(), c.Gun);
        // Comparing the parent with the hand found by path proves that the gun hangs from the arm
        // and will move with it, not merely that it exists somewhere under the soldier.
        EXPECT_EQ(gun->GetTransform().Parent(), soldier.GetTransform().Find("Model/RightArm/Hand")) << c.File;

        Animator* animator = soldier.GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr) << c.File;
        EXPECT_NE(dynamic_cast<InfantryPose*>(animator->Pose()), nullptr) << c.File;
        EXPECT_NE(animator->GetInteger("WeaponType_int"), 0) << c.File;

        std::vector<Rigidbody*> bones;
        soldier.GetComponentsInChildren(bones);
        EXPECT_EQ(bones.size(), 6u) << c.File;
        for (Rigidbody* bone : bones) {
            // A kinematic body follows its transform and ignores gravity, so the pose can drive
            // the bones. The layer is the one for living units; the blast test below sees the
            // parts change to RagdollLayer::Layer.
            EXPECT_TRUE(bone->IsKinematic()) << c.File << " " << bone->GetGameObject().Name();
            EXPECT_EQ(bone->GetGameObject().Layer(), RagdollLayer::AnimatedLayer) << c.File;
        }
    }
}

TEST_F(UnitContentTest, ASoldierFromContentWalksShootsAndFalls) {
    GameObject& soldier = Build("units/rifleman.json");
    auto& presenter = *soldier.GetComponent<BaseMilitantPresenter>();
    Transform& leftLeg = *soldier.GetTransform().Find("Model/LeftLeg");
    // Taken before any animation plays, so the stride below is measured from the leg as it was
    // built.
    const Quaternion rest = leftLeg.LocalRotation();
    presenter.PlayRunning();
    // Keeps the widest angle over 40 frames. A swinging leg passes through its rest pose twice in
    // a stride, so a single sample could read close to zero even while the soldier runs.
    float stride = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        world.Frames(1);
        stride = std::max(stride, Math::Angle(leftLeg.LocalRotation(), rest));
    }
    EXPECT_GT(stride, 30.0f);

    presenter.PlayDeath();
    world.Frames(60);
    const Transform& torso = *soldier.GetTransform().Find("Model/Torso");
    // The y of the torso's up vector is 1 when it stands and 0 when it lies flat. A limit of 0.2
    // allows about 11.5 degrees from level, and the absolute value lets the head end a little
    // higher or lower than the hips.
    EXPECT_LT(std::abs(torso.Up().y), 0.2f);  // lying down
}

struct HitBoxCase {
    const char* File;
    Vector3 Through;  // a height and side offset that crosses the model
    float Above;      // a height that clears it
};

// While a unit lives its parts rest out of the simulation and one box on the
// animated layer stands for them in every query; a blast hands the unit's
// body back to its parts, which fly as before.
TEST_F(UnitContentTest, ALivingUnitMeetsQueriesWithOneBoxAndAThrowWakesItsParts) {
    // Each unit gets two heights: for the rifleman a line at 1.2 m must hit and one at 2.2 m must
    // pass over, which bounds the box from both sides.
    const HitBoxCase cases[] = {{"units/rifleman.json", {0.0f, 1.2f, 0.0f}, 2.2f},
                                {"units/tank.json", {0.0f, 1.0f, 0.0f}, 4.5f},
                                {"units/helicopter.json", {0.0f, 1.5f, 0.0f}, 6.0f}};
    // Units of earlier cases stay in the scene, so each new one stands 30 m further on, at x = 0,
    // 30 and 60. Otherwise the query that expects exactly one collider could also find the parts
    // of the unit before it.
    float x = 0.0f;
    for (const HitBoxCase& c : cases) {
        GameObject& unit = Build(c.File);
        unit.GetTransform().SetPosition({x, 0.0f, 0.0f});
        PhysicsWorld& physics = world.GetScene().Context().Get<PhysicsWorld>();
        // SetPosition moves the transform, and no frame runs in this test to pass that on to
        // physics. Without the sync the queries would look for the unit where it was built.
        physics.SyncTransforms();
        std::vector<Rigidbody*> parts;
        unit.GetComponentsInChildren(parts);
        ASSERT_FALSE(parts.empty()) << c.File;
        for (Rigidbody* part : parts) {
            EXPECT_FALSE(part->IsSimulated()) << c.File << " " << part->GetGameObject().Name();
        }
        std::vector<Collider*> found;
        // The search covers all layers, so a part that still had a collider in the world near this
        // point would raise the count above one.
        physics.OverlapSphere(unit.GetTransform().Position() + c.Through, 0.5f, PhysicsWorld::AllLayers,
                              found);
        ASSERT_EQ(found.size(), 1u) << c.File;
        Collider& box = *found[0];
        EXPECT_EQ(box.GetGameObject().Layer(), RagdollLayer::AnimatedLayer) << c.File;
        // Walking up from the box must lead to the unit's own presenter, so code that hits the box
        // can find the unit it stands for.
        EXPECT_EQ(box.GetGameObject().GetComponentInParent<BaseMilitantPresenter>(),
                  unit.GetComponent<BaseMilitantPresenter>());
        RaycastHit hit;
        Vector3 through = unit.GetTransform().Position() + c.Through;
        // The line runs 20 m along z, 10 m to each side of the unit, so it starts and ends well
        // outside the model.
        EXPECT_TRUE(physics.Linecast(through - Vector3(0, 0, 10), through + Vector3(0, 0, 10),
                                     PhysicsWorld::AllLayers, hit))
            << c.File;
        Vector3 above = unit.GetTransform().Position() + Vector3(0, c.Above, 0);
        EXPECT_FALSE(physics.Linecast(above - Vector3(0, 0, 10), above + Vector3(0, 0, 10),
                                      PhysicsWorld::AllLayers, hit))
            << c.File;

        // The blast is 2 m away on the -x side, so every part must be pushed towards +x. The
        // velocities are read with no frame in between, which means PlayExplode has to wake and
        // throw the parts within the call.
        Vector3 blast = unit.GetTransform().Position() + Vector3(-2.0f, 0.0f, 0.0f);
        unit.GetComponent<BaseMilitantPresenter>()->PlayExplode(ExplosionData{blast, 8.0f, 40.0f, 1.0f});
        // The box leaves the physics world in the same call that wakes the parts, so the unit is
        // not present twice, once as a box and once as bodies.
        EXPECT_FALSE(box.IsInWorld()) << c.File;
        for (Rigidbody* part : parts) {
            EXPECT_TRUE(part->IsSimulated()) << c.File;
            EXPECT_FALSE(part->IsKinematic()) << c.File;
            EXPECT_EQ(part->GetGameObject().Layer(), RagdollLayer::Layer) << c.File;
            EXPECT_GT(part->Velocity().x, 0.0f) << c.File << " " << part->GetGameObject().Name();
        }
        x += 30.0f;
    }
}

TEST_F(UnitContentTest, VehiclesBuildWithTheirMovingParts) {
    GameObject& tank = Build("units/tank.json");
    EXPECT_EQ(tank.GetComponent<UnitStandIn>()->Config->Cost, 1500);
    EXPECT_EQ(tank.GetComponent<UnitStandIn>()->Config->Power, 120);
    EXPECT_EQ(tank.GetComponent<TankPresenter>()->SubPresenters().size(), 1u);
    EXPECT_NE(tank.GetComponentInChildren<TankTurret>(), nullptr);

    GameObject& helicopter = Build("units/helicopter.json");
    std::vector<VehicleRotorPresenter*> rotors;
    helicopter.GetComponentsInChildren(rotors);
    EXPECT_EQ(rotors.size(), 2u);
    // The helicopter is driven by a TankPresenter too; what sets it apart here is its
    // sub-presenters, three against the tank's one.
    EXPECT_EQ(helicopter.GetComponent<TankPresenter>()->SubPresenters().size(), 3u);
    // Checked last so that it covers the loading of both vehicles: an error that still let a unit
    // build would show up here.
    EXPECT_TRUE(database.Errors().empty());
}

}  // namespace
