/*
 * Checks that TankPresenter finds the parts under its model, passes movement, shooting and aiming
 * on to them, and wrecks the model on death. The fixture builds a tank from a hull body, a turret
 * with a counting muzzle and a rotor. Requests go to the presenter alone, and the tests then read
 * the state of the parts, running frames only where a turn or a series of flashes has to play out.
 */
#include "presentation/TankPresenter.h"

#include <gtest/gtest.h>

#include "PresentationWorld.h"
#include "engine/core/Math.h"
#include "presentation/TankTurret.h"
#include "presentation/VehicleRotorPresenter.h"

using namespace Engine;
using namespace Volley;
using PresentationTesting::PresentationWorld;

namespace {

class TankPresenterTest : public ::testing::Test {
protected:
    TankPresenterTest() {
        // Off the origin on purpose: a blast or an aim worked out in local space would miss the
        // expected world values.
        tank.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        presenter = &tank.AddComponent<TankPresenter>();
        presenter->SetModel(&model.GetTransform());
        presenter->SetExplodeTintColor({0.3f, 0.1f, 0.05f, 1.0f});
        // Four along x from the model puts the hull at (14, 0, 0) in the world, the place used in
        // the blast figures further down.
        hull = &world.Bone("Hull", model.GetTransform(), {4.0f, 0.0f, 0.0f}, paint);
        turret =
            &world.Create("Turret", &model.GetTransform(), {0.0f, 1.0f, 0.0f}).AddComponent<TankTurret>();
        muzzle = &PresentationWorld::CountingMuzzle(world.Create("Muzzle", &turret->GetTransform()));
        // Headings from -30 to 30 degrees, turns and pauses of one second each, and 0.5 s between
        // flashes.
        turret->Configure(TankTurret::Settings{{-30.0f, 30.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, 0.5f}, muzzle);
        // Created after the turret under the same parent, which gives the hierarchy order that the
        // first test expects.
        rotor = &world.Create("Rotor", &model.GetTransform(), {0.0f, 2.0f, 0.0f})
                     .AddComponent<VehicleRotorPresenter>();
    }

    // Members are initialised in this order: the world, then the tank in it, then the model under
    // the tank. The constructor body relies on all of them.
    PresentationWorld world;
    std::shared_ptr<Material> paint = std::make_shared<Material>("Paint");
    GameObject& tank = world.Create("Tank");
    GameObject& model = world.Create("Model", &tank.GetTransform());
    TankPresenter* presenter = nullptr;
    Rigidbody* hull = nullptr;
    TankTurret* turret = nullptr;
    ParticleEffect* muzzle = nullptr;
    VehicleRotorPresenter* rotor = nullptr;
};

TEST_F(TankPresenterTest, FindsItsPartsInHierarchyOrder) {
    // Compares pointers in sequence. The hull is absent because it carries no sub-presenter.
    const std::vector<BaseVehicleSubPresenter*> expected{turret, rotor};
    EXPECT_EQ(presenter->SubPresenters(), expected);
}

TEST_F(TankPresenterTest, MovementRequestsWakeEveryPart) {
    presenter->PlayWalking();
    EXPECT_TRUE(turret->IsIdling());
    EXPECT_TRUE(rotor->IsSpinning());
    presenter->PlayIdle();
    presenter->PlayRunning();
    EXPECT_TRUE(turret->IsIdling());
    EXPECT_TRUE(rotor->IsSpinning());
}

TEST_F(TankPresenterTest, ShootingTwiceLeavesOneFlashLoopPerTurret) {
    presenter->PlayShooting();
    presenter->PlayShooting();
    // Just over one second. A second loop left running beside the first would push the count above
    // three.
    world.Frames(61);
    EXPECT_EQ(muzzle->ParticleCount(), 3u);  // at 0, 0.5 s and 1.0 s
    presenter->StopShooting();
    EXPECT_FALSE(turret->IsShooting());
}

TEST_F(TankPresenterTest, AimTurnsEveryTurretTogether) {
    GameObject& target = world.Create("Target");
    // Same x as the tank and 20 behind it, so the ground direction is (0, 0, -20) and the expected
    // heading is 180 degrees.
    target.GetTransform().SetPosition({10.0f, 0.0f, -20.0f});
    // Idling first, so that the aim has something to stop; otherwise idle turns would fight it for
    // the turret's rotation.
    presenter->PlayIdle();
    Tween aim = presenter->RotateShootTarget(target.GetTransform(), 0.5f);
    EXPECT_FALSE(turret->IsIdling());
    EXPECT_FLOAT_EQ(aim.Duration(), 0.5f);
    world.Frames(40);
    EXPECT_NEAR(Math::Angle(turret->GetTransform().Rotation(), Math::Euler(0.0f, 180.0f, 0.0f)), 0.0f, 0.05f);
    EXPECT_TRUE(rotor->IsSpinning());  // the rotor takes no part in aiming and keeps spinning
}

TEST_F(TankPresenterTest, AVehicleWithNothingToTurnGivesAnEmptyTurn) {
    GameObject& bare = world.Create("Bare");
    TankPresenter& plain = bare.AddComponent<TankPresenter>();
    GameObject& target = world.Create("Target");
    // With no parts to turn, the caller still gets a tween it can query: its length is zero and it
    // is over within two frames.
    Tween aim = plain.RotateShootTarget(target.GetTransform(), 0.5f);
    EXPECT_FLOAT_EQ(aim.Duration(), 0.0f);
    world.Frames(2);
    EXPECT_FALSE(aim.IsActive());
}

TEST_F(TankPresenterTest, DeathBlowsTheModelApartWhereItStandsAndCharsIt) {
    presenter->PlayWalking();
    presenter->PlayShooting();
    presenter->PlayDeath();

    EXPECT_FALSE(turret->IsIdling());
    EXPECT_FALSE(turret->IsShooting());
    EXPECT_FALSE(rotor->IsSpinning());
    EXPECT_FALSE(hull->IsKinematic());
    // Centre (10, 0, 0), radius 10, force 100, lift 10: the hull's ball (radius
    // 0.25 at (14, 0, 0)) is reached at (13.75, 0, 0), 3.75 m out, so it takes
    // 100 × (1 − 0.375) = 62.5 N s along (3.75, 10, 0) from (10, −10, 0).
    const Vector3 direction = Math::Normalize(Vector3(3.75f, 10.0f, 0.0f));
    // (3.75, 10, 0) is about 10.68 long, so the hull leaves at roughly (21.9, 58.5, 0). No frame
    // runs before the checks, so gravity plays no part.
    const Vector3 expected = direction * 62.5f;  // 1 kg
    EXPECT_NEAR(hull->Velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(hull->Velocity().y, expected.y, 1e-3f);
    EXPECT_NEAR(hull->Velocity().z, 0.0f, 1e-3f);

    const Material& charred = *hull->GetComponent<MeshRenderer>()->SharedMaterial();
    // The charring goes onto a separate material, so other users of the paint keep their white.
    EXPECT_NE(&charred, paint.get());
    EXPECT_EQ(charred.BaseColor(), Color(0.3f, 0.1f, 0.05f, 1.0f));
    EXPECT_FLOAT_EQ(charred.Saturation(), 0.0f);
    EXPECT_EQ(paint->BaseColor(), Color::White());
}

}  // namespace
