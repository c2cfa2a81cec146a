#include "presentation/InfantryWeaponBuilder.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "presentation/InfantryWeaponFactory.h"
#include "presentation/InfantryWeaponFactoryConfig.h"
#include "presentation/InfantryWeaponType.h"
#include "presentation/Weapon.h"

using namespace Engine;
using namespace Volley;

// A soldier built in one scene while another scene was made later (a level
// check, a second game): the gun belongs to the soldier's scene, so clearing
// that scene takes the gun with it and leaves the other alone.
TEST(InfantryWeaponBuilder, TheGunGoesIntoTheSoldiersOwnScene) {
    TweenManager tweens;
    FunctionTemplate gunTemplate{"M5", [](Scene& scene, Transform* parent) -> GameObject& {
                                     GameObject& gun = scene.CreateGameObject("M5", parent);
                                     gun.AddComponent<Weapon>();
                                     return gun;
                                 }};
    WeaponTypeDictionary weapons;
    weapons[InfantryWeaponType::M5] = &gunTemplate;
    InfantryWeaponFactoryConfig config;
    config.SetWeapons(weapons);
    InfantryWeaponFactory factory(config);

    Scene game;
    Scene later;
    GameObject& soldier = game.CreateGameObject("Soldier");
    GameObject& hand = game.CreateGameObject("Hand", &soldier.GetTransform());
    soldier.SetActive(false);
    auto& builder = soldier.AddComponent<InfantryWeaponBuilder>();
    builder.SetWeaponFactory(&factory);
    builder.SetWeaponType(InfantryWeaponType::M5);
    builder.SetWeaponHand(&hand.GetTransform());
    soldier.SetActive(true);

    const Ref<Weapon> gun = builder.GetWeapon();
    ASSERT_TRUE(gun);
    EXPECT_EQ(&gun->GetGameObject().GetScene(), &game);
    EXPECT_EQ(gun->GetTransform().Parent(), &hand.GetTransform());
    EXPECT_EQ(later.ObjectCount(), 0u);
    game.Clear();
    EXPECT_FALSE(gun);
    EXPECT_EQ(later.ObjectCount(), 0u);
}
