#include "game/combat/Weapon_Firearm.h"

#include "engine/core/GameObject.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

using namespace Vornik;

namespace {

TEST(WeaponFirearmTest, OnlyTheHerosShotsShakeAndAShotgunShakesHardest) {
    using S = Weapon_Firearm::Shake;
    EXPECT_EQ(Weapon_Firearm::ShakeFor(WeaponAnimType::Shotgun, true), S::Strong);
    EXPECT_EQ(Weapon_Firearm::ShakeFor(WeaponAnimType::Pistol, true), S::Light);
    EXPECT_EQ(Weapon_Firearm::ShakeFor(WeaponAnimType::Minigun, true), S::Light);
    EXPECT_EQ(Weapon_Firearm::ShakeFor(WeaponAnimType::Shotgun, false), S::None);
}

TEST(WeaponFirearmTest, EveryHitFlashesAtTheMuzzleAndMeleeWeaponsDoNot) {
    testsupport::GameScene scene;
    engine::World& world = *scene.world;
    auto* gun = world.CreateObject("Gun")->AddComponent<Weapon_Firearm>();
    engine::GameObject* muzzle = world.CreateObject("Muzzle", gun->gameObject());
    muzzle->SetLocalPosition({3, 1, 0});
    muzzle->SetLocalEulerAngles({0, 0, 30});
    gun->_muzzleSpawnPos = muzzle;
    gun->_vfxMuzzleFlash = engine::TemplateRef{"Combat/Flash"};
    auto* bat = world.CreateObject("Bat")->AddComponent<Weapon>();

    bat->OnInflictDamage(nullptr, nullptr);
    EXPECT_EQ(world.Find("Flash(Clone)"), nullptr);
    gun->OnInflictDamage(nullptr, nullptr);
    engine::GameObject* flash = world.Find("Flash(Clone)");
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->position().x, 3);
    EXPECT_FLOAT_EQ(flash->position().y, 1);
    EXPECT_FLOAT_EQ(flash->worldRotationZ(), 30);

    // Without a muzzle there is nowhere to flash from.
    gun->_muzzleSpawnPos = engine::Ref<engine::GameObject>();
    world.Destroy(flash);
    scene.Step();
    gun->OnInflictDamage(nullptr, nullptr);
    EXPECT_EQ(world.Find("Flash(Clone)"), nullptr);
}

}  // namespace
