/*
 * Checks how a weapon's damage multiplier follows from its base value, its rarity and the level
 * saved for it. The tests save a level through the DataManager, create a weapon whose object name
 * selects that level, and read the multiplier or the stat text back.
 */
#include "game/combat/Weapon.h"

#include "engine/core/GameObject.h"
#include "game/framework/DataManager.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vornik;

namespace {

class WeaponTest : public ::testing::Test {
protected:
    // The manager is created before each test body, so levels can be saved before the weapon that
    // reads them exists.
    void SetUp() override { data = scene.world->CreateObject("Managers")->AddComponent<DataManager>(); }
    Weapon* Make(const std::string& name, RarityTier rarity, float multiplier) {
        auto* w = scene.world->CreateObject(name)->AddComponent<Weapon>();
        w->rarity = rarity;
        w->damageMultiplier = multiplier;
        return w;
    }
    testsupport::GameScene scene;
    DataManager* data = nullptr;
};

TEST_F(WeaponTest, DamageGrowsWithTheSavedLevelByRarity) {
    struct Case {
        RarityTier rarity;
        int level;
        float expected;
    } cases[] = {
        {RarityTier::Legendary, 3, 2 * 1.6f * 1.6f * 1.6f},  // 8.192
        {RarityTier::Normal, 0, 2},
        {RarityTier::Normal, 2, 2 * 1.1f * 1.1f},
        {RarityTier::Rare, 1, 2 * 1.2f},
        {RarityTier::Epic, 1, 2 * 1.4f},
        {RarityTier::Nightmare, 2, 2 * 1.8f * 1.8f},
        {RarityTier::NONE, 5, 2},  // outside the five tiers: no growth
    };
    // All cases share the name Gun and so the key GunLevel, which is overwritten before each new
    // weapon is made. The base is multiplied by the rarity's factor once per level: Normal at
    // level 2 gives 2 × 1.1 × 1.1 = 2.42.
    for (const Case& c : cases) {
        data->SetInt("GunLevel", c.level);
        Weapon* w = Make("Gun", c.rarity, 2);
        EXPECT_FLOAT_EQ(w->GetDamageMultiplier(), c.expected)
            << static_cast<int>(c.rarity) << " L" << c.level;
    }
    EXPECT_NEAR(Weapon::DamageMultiplierAt(2, RarityTier::Legendary, 3), 8.192f, 1e-5f);
}

TEST_F(WeaponTest, LevelKeyIsTheNameUpToItsFirstBracket) {
    EXPECT_EQ(Weapon::LevelKey("Pistol(Clone)"), "PistolLevel");
    EXPECT_EQ(Weapon::LevelKey("Pistol"), "PistolLevel");
    // The cut is made right at the bracket, so the space before it stays in the key. Trimming it
    // would look up a different saved level.
    EXPECT_EQ(Weapon::LevelKey("Ak (2)(Clone)"), "Ak Level");

    data->SetInt("PistolLevel", 1);
    // A decoy for the rename below: a weapon that built its key from the new name would read level
    // 9 and return about 5.16 instead of 1.2.
    data->SetInt("WeaponLevel", 9);
    Weapon* w = Make("Pistol(Clone)", RarityTier::Rare, 1);
    EXPECT_FLOAT_EQ(w->GetDamageMultiplier(), 1.2f);
    // The character renames what it equips; the weapon keeps reading its own level.
    w->gameObject()->SetName("Weapon");
    EXPECT_FLOAT_EQ(w->GetDamageMultiplier(), 1.2f);
}

TEST_F(WeaponTest, StatTextShowsTheWholePercentOfDamage) {
    data->SetInt("BatLevel", 1);
    Weapon* w = Make("Bat", RarityTier::Rare, 1);
    EXPECT_EQ(w->GetWeaponStat(), "+120% attack damage!");
    // The balance factor is part of the shown percentage: 1 × 1.2 × 0.5 = 0.6, printed as 60.
    w->balanceMultiplier = 0.5f;
    EXPECT_EQ(w->GetWeaponStat(), "+60% attack damage!");
}

}  // namespace
