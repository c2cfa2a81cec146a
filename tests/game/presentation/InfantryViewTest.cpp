/*
 * Checks what InfantryView writes into the animator's parameters and what it does to a soldier's
 * materials. The parameters can be read back right after a call, so no test here runs a frame.
 * Where a value might be right by accident, a test first plants a different one or starts
 * shooting, so that the call under test has to change it.
 */
#include "presentation/InfantryView.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "PresentationWorld.h"

using namespace Engine;
using namespace Volley;
using PresentationTesting::PresentationWorld;
using PresentationTesting::Soldier;

namespace {

class InfantryViewTest : public ::testing::Test {
protected:
    PresentationWorld world;
    std::shared_ptr<Material> uniform = std::make_shared<Material>("Uniform");
    // Unarmed, so the soldier's weapon and muzzle pointers stay null and must not be used in these
    // tests.
    Soldier soldier{world, uniform, false};
    InfantryView& view = *soldier.view;
    Animator& animator = *soldier.animator;
};

TEST_F(InfantryViewTest, SpeedIsClampedToTheAnimatorsRange) {
    struct Case {
        float Given;
        float Written;
    };
    for (const Case& c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.4f, 0.4f}, Case{1.0f, 1.0f}}) {
        view.SetSpeed(c.Given);
        EXPECT_FLOAT_EQ(animator.GetFloat("Speed_f"), c.Written) << "given " << c.Given;
    }
}

TEST_F(InfantryViewTest, MovementAndIdleWriteSpeedAndVariantButLeaveTheAimAlone) {
    view.SetSpeeds(0.3f, 0.9f);
    // With a single variant the random pick can only be 5, which makes the idle case below exact.
    view.SetIdleAnimations({5});
    view.SetBodyHorizontal(-0.6f);
    // Shooting sets the aim and the shoot flag that walking, running and idling must then leave as
    // they are.
    view.PlayShooting();
    struct Case {
        std::string Name;
        std::function<void()> Play;
        float Speed;
        int Variant;
    };
    const Case cases[] = {{"walk", [&] { view.PlayWalking(); }, 0.3f, 0},
                          {"run", [&] { view.PlayRunning(); }, 0.9f, 0},
                          {"idle", [&] { view.PlayIdle(); }, 0.0f, 5}};
    for (const Case& c : cases) {
        // None of the cases expects -1, so a value left from an earlier case cannot pass for a
        // fresh write.
        animator.SetInteger("Animation_int", -1);
        c.Play();
        EXPECT_FLOAT_EQ(animator.GetFloat("Speed_f"), c.Speed) << c.Name;
        EXPECT_EQ(animator.GetInteger("Animation_int"), c.Variant) << c.Name;
        EXPECT_TRUE(animator.GetBool("Shoot_b")) << c.Name;
        EXPECT_FLOAT_EQ(animator.GetFloat("Body_Horizontal_f"), -0.6f) << c.Name;
    }
}

TEST_F(InfantryViewTest, IdlePicksEveryVariantAndNothingElse) {
    view.SetIdleAnimations({2, 4, 9});
    std::set<int> seen;
    // With three equally likely variants, 200 picks practically cannot miss one. Comparing whole
    // sets also catches a value that is not in the list.
    for (int i = 0; i < 200; ++i) {
        view.PlayIdle();
        seen.insert(animator.GetInteger("Animation_int"));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 4, 9}));
}

TEST_F(InfantryViewTest, ShootingAimsWithTheWeaponsBodyValueAndStoppingPutsItBack) {
    view.SetBodyHorizontal(-0.6f);
    view.PlayShooting();
    EXPECT_FLOAT_EQ(animator.GetFloat("Body_Horizontal_f"), -0.6f);
    EXPECT_TRUE(animator.GetBool("Shoot_b"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed_f"), 0.0f);

    // Stopping returns the body value to 0 instead of leaving -0.6, and must also clear a crouch
    // that the shooting may have chosen.
    view.StopShooting();
    EXPECT_FLOAT_EQ(animator.GetFloat("Body_Horizontal_f"), 0.0f);
    EXPECT_FALSE(animator.GetBool("Shoot_b"));
    EXPECT_FALSE(animator.GetBool("Crouch_b"));
}

TEST_F(InfantryViewTest, ShootingCrouchesOnACoinToss) {
    int crouched = 0;
    // Shooting is never stopped in between, so each call has to write the crouch flag anew, in
    // either direction.
    for (int i = 0; i < 400; ++i) {
        view.PlayShooting();
        crouched += animator.GetBool("Crouch_b") ? 1 : 0;
    }
    // 400 fair tosses average 200 with a standard deviation of 10, so both limits lie eight
    // deviations out and only a lopsided choice fails.
    EXPECT_GT(crouched, 120);
    EXPECT_LT(crouched, 280);
}

TEST_F(InfantryViewTest, DeathAlwaysWritesTypeOneAndDropsTheAim) {
    // Planted so that the 1 expected below has to be written by PlayDeath itself.
    animator.SetInteger("DeathType_int", 3);
    view.SetBodyHorizontal(0.5f);
    view.PlayShooting();
    view.PlayDeath();
    EXPECT_EQ(animator.GetInteger("DeathType_int"), 1);
    EXPECT_TRUE(animator.GetBool("Death_b"));
    EXPECT_FALSE(animator.GetBool("Shoot_b"));
    EXPECT_FALSE(animator.GetBool("Crouch_b"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Body_Horizontal_f"), 0.0f);
}

TEST_F(InfantryViewTest, DesaturatingGreysOnlyThisSoldier) {
    // Three different channels, so that equal ones afterwards can only come from the greying. The
    // colour is set on the material that both soldiers share.
    uniform->SetColor(Material::BaseColorId, Color(0.2f, 0.6f, 0.1f));
    Soldier neighbour{world, uniform, false};

    view.Desaturate();

    std::vector<MeshRenderer*> mine;
    soldier.root->GetComponentsInChildren(mine);
    // One renderer for each bone. Without this check an empty list would let the loop below pass
    // without testing anything.
    ASSERT_EQ(mine.size(), 3u);
    for (MeshRenderer* renderer : mine) {
        const Material& material = *renderer->SharedMaterial();
        // The greyed soldier must hold a material of its own; changing the shared one would grey
        // the neighbour as well.
        EXPECT_NE(&material, uniform.get());
        EXPECT_FLOAT_EQ(material.Saturation(), 0.0f);
        const Color grey = material.BaseColor();
        EXPECT_FLOAT_EQ(grey.R, grey.G);
        EXPECT_FLOAT_EQ(grey.G, grey.B);
        EXPECT_NEAR(grey.R, InfantryView::DeadGrey(Color(0.2f, 0.6f, 0.1f)), 1e-5f);
    }
    std::vector<MeshRenderer*> theirs;
    neighbour.root->GetComponentsInChildren(theirs);
    for (MeshRenderer* renderer : theirs) {
        EXPECT_EQ(renderer->SharedMaterial().get(), uniform.get());
    }
    EXPECT_FLOAT_EQ(uniform->Saturation(), 1.0f);
    EXPECT_EQ(uniform->BaseColor(), Color(0.2f, 0.6f, 0.1f));
}

// Dark authored colours must not go black: a dead soldier stays one light
// grey figure whose parts keep their order of brightness.
TEST(InfantryViewGreyTest, DeadPartsTakeALightGreyThatKeepsTheirOrder) {
    // Listed from the darkest expected grey to the lightest, since the loop below requires that no
    // grey is lower than the one before it.
    const Color parts[] = {
        Color(0.0f, 0.0f, 0.0f),     // the darkest possible boot
        Color(0.23f, 0.19f, 0.14f),  // belt leather
        Color(0.36f, 0.42f, 0.24f),  // olive jacket
        Color(0.85f, 0.2f, 0.2f),    // a red-tinted helmet
        Color(0.89f, 0.71f, 0.55f),  // skin
        Color(1.0f, 1.0f, 1.0f),
    };
    // Below every possible grey, so the first part has nothing to fail against.
    float previous = -1.0f;
    for (const Color& part : parts) {
        const float grey = InfantryView::DeadGrey(part);
        EXPECT_GE(grey, 0.35f) << part.R << " " << part.G << " " << part.B;
        EXPECT_LE(grey, 0.8f);
        EXPECT_GE(grey, previous);
        previous = grey;
    }
    // Indices 4 and 2 are the skin and the jacket, so reordering the array changes what is
    // compared here.
    EXPECT_GT(InfantryView::DeadGrey(parts[4]) - InfantryView::DeadGrey(parts[2]), 0.1f)
        << "face and jacket stay apart";
}

TEST_F(InfantryViewTest, DisablingFreezesTheAnimator) {
    view.SetEnabled(false);
    EXPECT_FALSE(animator.Enabled());
    view.SetEnabled(true);
    EXPECT_TRUE(animator.Enabled());
}

}  // namespace
