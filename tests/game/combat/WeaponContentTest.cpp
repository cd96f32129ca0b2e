/*
 * Checks the shipped weapon templates, attack clips and character controller against the weapon
 * families the code knows. Each test points its own world at the shipped content before loading
 * anything from it. The family name ties the data together: "Attack" plus that name is both a
 * controller state and a clip, and the controller picks the state from the integer AttackType.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponAnimType.h"
#include "game/combat/Weapon_Firearm.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace Vornik;

namespace {

// The shipped content, not the test content.
std::string ShippedContentDir() {
    // Climbs two directories from the test content, so it depends on where that directory sits in
    // the source tree.
    return (std::filesystem::path(testsupport::TestContentDir()) / ".." / ".." / "content").string();
}

// A family not listed here counts as melee, so a new firearm family must be added or its weapons
// fail the component check below.
bool IsFirearm(WeaponAnimType t) {
    switch (t) {
        case WeaponAnimType::Shotgun:
        case WeaponAnimType::Pistol:
        case WeaponAnimType::Rifle:
        case WeaponAnimType::Minigun:
        case WeaponAnimType::Musket:
            return true;
        default:
            return false;
    }
}

TEST(WeaponContentTest, EveryFamilyIsArmedAndDamageRisesWithRarityWithinAFamily) {
    testsupport::GameScene scene;
    scene.world->SetContentRoot(ShippedContentDir());
    // Weapons are grouped first and compared after the loop, since directory order says nothing
    // about rarity. The pointers stay valid because the scene outlives the map's use and no weapon
    // is destroyed.
    std::map<WeaponAnimType, std::vector<const Weapon*>> byFamily;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedContentDir() + "/Weapons")) {
        // The stem drops folder and extension, as template paths have neither a root nor a suffix.
        // Entries are not filtered, so the folder must hold weapon templates and nothing else.
        const std::string path = "Weapons/" + entry.path().stem().string();
        std::vector<std::string> errors;
        engine::GameObject* o = engine::Templates::Instantiate(*scene.world, path, nullptr, &errors);
        ASSERT_NE(o, nullptr) << path << ": " << (errors.empty() ? "" : errors[0]);
        const Weapon* w = o->GetComponent<Weapon>();
        ASSERT_NE(w, nullptr) << path;
        EXPECT_GT(w->cooldown, 0) << path;
        EXPECT_GT(w->attackRange, 0) << path;
        const auto* gun = dynamic_cast<const Weapon_Firearm*>(w);
        // Works both ways: a firearm family without the firearm component fails, and so does a
        // melee family that has it.
        EXPECT_EQ(gun != nullptr, IsFirearm(w->animTypeID)) << path;
        if (gun) {
            EXPECT_TRUE(gun->_muzzleSpawnPos) << path;
            EXPECT_FALSE(gun->_vfxMuzzleFlash.IsEmpty()) << path;
        }
        byFamily[w->animTypeID].push_back(w);
    }
    // Relies on the families from Fist to Musket having consecutive values. The name table is
    // shifted by one, so the name of family f is at f + 1.
    for (int f = static_cast<int>(WeaponAnimType::Fist); f <= static_cast<int>(WeaponAnimType::Musket); ++f) {
        const auto it = byFamily.find(static_cast<WeaponAnimType>(f));
        ASSERT_NE(it, byFamily.end()) << "no weapon of family " << kWeaponAnimTypeNames[f + 1];
        // Both orders of a pair come up, and the rarity test keeps the one with the lower rarity
        // first. Weapons of equal rarity may have any multipliers.
        for (const Weapon* a : it->second)
            for (const Weapon* b : it->second)
                if (a->rarity < b->rarity) {
                    EXPECT_LT(a->damageMultiplier, b->damageMultiplier)
                        << a->gameObject()->name() << " and " << b->gameObject()->name();
                }
    }
}

TEST(WeaponContentTest, EveryAttackClipHitsOnceThenEnds) {
    testsupport::GameScene scene;
    scene.world->SetContentRoot(ShippedContentDir());
    std::string error;
    const auto controller = engine::AnimatorController::Load(*scene.world, "Animators/Character", error);
    ASSERT_NE(controller, nullptr) << error;
    // Must hold before the states are compared: a missing parameter has a negative index, which
    // could equal that of a state without a speed parameter.
    ASSERT_GE(controller->FindParameter("AttackSpeed"), 0);
    for (const char* family : kWeaponAnimTypeNames) {
        const std::string state = std::string("Attack") + family;
        const int index = controller->FindState(state);
        ASSERT_GE(index, 0) << state;
        EXPECT_EQ(controller->states[index].speedParameter, controller->FindParameter("AttackSpeed"))
            << state;
        const std::string path = std::string("Clips/Attack") + family;
        const auto clip = engine::AnimationClip::Load(*scene.world, path, error);
        ASSERT_NE(clip, nullptr) << error;
        int hits = 0;
        // Starting at -1 makes a missing EndAttack fail the order check below, since no hit time
        // from 0 up lies before -1.
        float hitTime = -1, endTime = -1;
        for (const auto& e : clip->events) {
            if (e.method == "InflictDamage") {
                ++hits;
                hitTime = e.time;
            }
            if (e.method == "EndAttack") endTime = e.time;
        }
        EXPECT_EQ(hits, 1) << path;
        EXPECT_LT(hitTime, endTime) << path;
        // The end event has to sit exactly on the clip's last moment, so the attack neither stops
        // early nor leaves its end unreported.
        EXPECT_FLOAT_EQ(endTime, clip->length) << path;
    }
}

TEST(WeaponContentTest, TheFighterControllerPlaysTheEquippedFamilyAndComesBackFromDeath) {
    testsupport::GameScene scene;
    scene.world->SetContentRoot(ShippedContentDir());
    // A bare object with six named parts and no fight scripts, so the animator parameters set
    // below are what drives the states.
    engine::GameObject* o = scene.world->CreateObject("Fighter");
    for (const char* part : {"body", "head", "handL", "handR", "shoeL", "shoeR"})
        scene.world->CreateObject(part, o);
    auto* a = o->AddComponent<engine::Animator>();
    a->SetController({"Animators/Character"});
    scene.Step();
    for (int f = static_cast<int>(WeaponAnimType::Fist); f <= static_cast<int>(WeaponAnimType::Musket); ++f) {
        a->SetInteger("AttackType", f);
        // Attack stays true from one family to the next, so this also covers a change of weapon
        // without a pause in attacking.
        a->SetBool("Attack", true);
        scene.Step(2);  // out of the last family's attack, then into this one
        EXPECT_EQ(a->currentStateName(), std::string("Attack") + kWeaponAnimTypeNames[f + 1]);
    }
    // Another weapon mid-attack switches family.
    a->SetInteger("AttackType", static_cast<int>(WeaponAnimType::Pistol));
    scene.Step(2);
    EXPECT_EQ(a->currentStateName(), "AttackPistol");
    a->SetBool("Attack", false);
    a->SetBool("Walk", true);
    scene.Step(2);
    EXPECT_EQ(a->currentStateName(), "Walk");
    a->SetTrigger("Die");
    scene.Step();
    EXPECT_EQ(a->currentStateName(), "Die");
    a->SetTrigger("Revive");
    // Walk is still set from before the death. Without clearing it, the revived fighter would have
    // a reason to walk instead of standing in Idle.
    a->SetBool("Walk", false);
    scene.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(o->localEulerAngles().z, 0);  // back on its feet
    a->SetTrigger("Die");
    scene.Step();
    // The second death is left through Reset instead of Revive, and both ways out must end in
    // Idle.
    a->SetTrigger("Reset");
    scene.Step();
    EXPECT_EQ(a->currentStateName(), "Idle");
}

}  // namespace
