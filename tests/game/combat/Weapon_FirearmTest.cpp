/*
 * Checks what a firearm adds to a weapon's hit: a flash at its muzzle and, depending on who fires,
 * a camera shake. Apart from the plain shake rule, the tests call OnInflictDamage directly with
 * the shooter as first argument and no target, then look for the flash object or for a tween on
 * the camera.
 */
#include "game/combat/Weapon_Firearm.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/combat/Character.h"
#include "game/flow/Cam.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

using namespace Vornik;

namespace {

TEST(WeaponFirearmTest, OnlyTheHerosShotsShakeAndAShotgunShakesHardest) {
    using S = Weapon_Firearm::Shake;
    EXPECT_EQ(Weapon_Firearm::ShakeFor(WeaponAnimType::Shotgun, true), S::Strong);
    EXPECT_EQ(Weapon_Firearm::ShakeFor(WeaponAnimType::Pistol, true), S::Light);
    EXPECT_EQ(Weapon_Firearm::ShakeFor(WeaponAnimType::Minigun, true), S::Light);
    // The shooter outranks the weapon: even the shotgun, strongest in the hero's hands, shakes
    // nothing in another's.
    EXPECT_EQ(Weapon_Firearm::ShakeFor(WeaponAnimType::Shotgun, false), S::None);
}

TEST(WeaponFirearmTest, EveryHitFlashesAtTheMuzzleAndMeleeWeaponsDoNot) {
    testsupport::GameScene scene;
    engine::World& world = *scene.world;
    auto* gun = world.CreateObject("Gun")->AddComponent<Weapon_Firearm>();
    engine::GameObject* muzzle = world.CreateObject("Muzzle", gun->gameObject());
    // The gun stands unrotated at the origin, so the muzzle's local position and angle are also
    // the world values expected of the flash.
    muzzle->SetLocalPosition({3, 1, 0});
    muzzle->SetLocalEulerAngles({0, 0, 30});
    gun->_muzzleSpawnPos = muzzle;
    gun->_vfxMuzzleFlash = engine::TemplateRef{"Combat/Flash"};
    auto* bat = world.CreateObject("Bat")->AddComponent<Weapon>();

    // The bat strikes first, while no flash exists yet, so finding none proves that it made none.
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
    // The first flash is removed and a frame run before firing again, or the search below could
    // find the old one.
    world.Destroy(flash);
    scene.Step();
    gun->OnInflictDamage(nullptr, nullptr);
    EXPECT_EQ(world.Find("Flash(Clone)"), nullptr);
}

TEST(WeaponFirearmTest, TheHerosShotShakesTheCameraAndAnAllysDoesNot) {
    testsupport::GameScene scene;
    engine::World& world = *scene.world;
    auto* camera = world.CreateObject("Main Camera")->AddComponent<Cam>();
    auto* gun = world.CreateObject("Gun")->AddComponent<Weapon_Firearm>();
    gun->animTypeID = WeaponAnimType::Shotgun;
    auto* ally = world.CreateObject("Ally")->AddComponent<Character>();
    auto* hero = world.CreateObject("Hero")->AddComponent<Character>();
    hero->isMainCharacter = true;

    // The ally fires before the hero, because a shake already running would hide whether the
    // ally's shot had started one.
    gun->OnInflictDamage(ally, nullptr);
    EXPECT_FALSE(engine::tween::IsTweening(camera));
    gun->OnInflictDamage(hero, nullptr);
    EXPECT_TRUE(engine::tween::IsTweening(camera));
    // A plain weapon's hit shakes nothing either.
    scene.StepSeconds(1);
    // The hero's shake must have ended within that second. Otherwise the final check would see the
    // old tween and say nothing about the bat.
    ASSERT_FALSE(engine::tween::IsTweening(camera));
    world.CreateObject("Bat")->AddComponent<Weapon>()->OnInflictDamage(hero, nullptr);
    EXPECT_FALSE(engine::tween::IsTweening(camera));
}

}  // namespace
