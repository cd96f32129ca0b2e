// Everything that grows with a level, from the first level to far past any real player: each value
// stays finite and never shrinks as the level rises (it grows, or holds at its largest value).
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/collection/RarityTier.h"
#include "game/combat/Weapon.h"
#include "game/combat/Zombie.h"
#include "game/combat/ZombieAttack.h"
#include "game/framework/BigNumber.h"
#include "game/framework/DataManager.h"
#include "game/meta/PopupOfflineGain.h"
#include "game/progression/Player.h"
#include "game/progression/UpStats.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Vornik;

namespace {

// Must stay in rising order, because each value is compared with the one before it. At level 7449
// a 1.1 curve reaches 1.1 to the power 7448, about 1.96e308, which is already past the largest
// double.
constexpr int kLevels[] = {1, 500, 7449, 10000, 100000};

bool Finite(const BigNumber& n) {
    return std::isfinite(n.value) && n.value >= 0;
}

// A big number as a base-10 logarithm, to compare values far past the doubles.
double Log10(const BigNumber& n) {
    // Value 1.5 with exponent 3 gives about 3.18. Zero has no logarithm, so it maps to a number
    // below that of any positive amount.
    return n.value > 0 ? std::log10(n.value) + static_cast<double>(n.exponent) : -1e300;
}

struct BigCurve {
    const char* name;
    std::function<BigNumber(int level)> at;
};

struct FloatCurve {
    const char* name;
    std::function<float(int level)> at;
};

// Growth must be strict here, since a big number has room in its exponent. The starting value
// equals the logarithm given to zero, so a curve that yields zero at level 1 fails too.
TEST(LevelCurves, BigAmountsStayFiniteAndKeepGrowing) {
    testsupport::GameScene scene;
    UpStats* rewardsRow = scene.world->CreateObject("Row")->AddComponent<UpStats>();
    rewardsRow->basePrice = BigNumber(400.0);
    rewardsRow->priceMultiplier = 2.2f;  // the fastest price curve of the shipped rows
    const BigCurve curves[] = {
        {"coins a kill", [](int l) { return Zombie::LevelCoins(BigNumber(5.0), 1.1, l); }},
        {"coin row price", [&](int l) { return rewardsRow->CoinPrice(l); }},
        {"offline gain", [](int l) { return PopupOfflineGain::Amount(BigNumber(2.0), 1.05, l, 480); }},
        {"power", [](int l) { return BigPower(1.15, static_cast<double>(l) - 1); }},
    };
    for (const BigCurve& c : curves) {
        double previous = -1e300;
        for (int level : kLevels) {
            SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
            const BigNumber v = c.at(level);
            // Stops the test at once, as comparing the logarithm of a broken value would only add
            // misleading failures.
            ASSERT_TRUE(Finite(v)) << v.value << "e" << v.exponent;
            const double log = Log10(v);
            EXPECT_GT(log, previous);
            previous = log;
        }
    }
    // Still the plain power where doubles hold it, and the right magnitude past them.
    EXPECT_NEAR(Log10(Zombie::LevelCoins(BigNumber(5.0), 1.1, 500)), std::log10(5.0) + 499 * std::log10(1.1),
                1e-9);
    // The logarithm is about 4139.9 here against 21.4 at level 500, so rounding errors weigh more
    // and the tolerance is wider.
    EXPECT_NEAR(Log10(Zombie::LevelCoins(BigNumber(5.0), 1.1, 100000)),
                std::log10(5.0) + 99999 * std::log10(1.1), 1e-6);
}

// These are plain floats, which may reach a ceiling and stay there, so an equal value passes and
// only a drop fails. Starting from -1 lets a first value of zero through.
TEST(LevelCurves, FightNumbersStayFiniteAndNeverShrink) {
    const FloatCurve curves[] = {
        {"zombie hit points", [](int l) { return Zombie::ScaledHp(20, 6, l, false, 0.1f); }},
        {"zombie damage", [](int l) { return ZombieAttack::ScaledDamages(3, 0.35f, l, false, 0.1f); }},
        {"weapon damage factor",
         [](int l) { return Weapon::DamageMultiplierAt(2, RarityTier::Nightmare, l); }},
        {"critical hit",
         [](int l) {
             // The hit is built on the weapon factor of the curve above, so a factor already at
             // its ceiling must not become infinite when the hit is worked out.
             return Zombie::RollHit(Weapon::DamageMultiplierAt(2, RarityTier::Nightmare, l), 0, 1, 1, 1)
                 .damage;
         }},
    };
    for (const FloatCurve& c : curves) {
        float previous = -1;
        for (int level : kLevels) {
            SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
            const float v = c.at(level);
            ASSERT_TRUE(std::isfinite(v)) << v;
            EXPECT_GE(v, previous);
            previous = v;
        }
    }
}

TEST(LevelCurves, ThePlayersNumbersAtVeryHighUpgradeLevelsStayFinite) {
    testsupport::GameScene scene;
    scene.world->CreateObject("Managers")->AddComponent<DataManager>();
    DataManager* data = VnBehaviour::DATAMANAGER.Get();
    Player* p = scene.world->CreateObject("Player")->AddComponent<Player>();
    // The empty title keeps the later rows at their positions. The loop below skips it, because it
    // names no saved level.
    p->upStatsTitles = {"Damage",   "Life",          "Regen",         "AttackSpeed",   "",
                        "Critical", "SuperCritical", "HyperCritical", "CriticalDamage"};
    for (int level : kLevels) {
        SCOPED_TRACE(level);
        for (const std::string& title : p->upStatsTitles)
            if (!title.empty()) data->SetInt(title + UpStats::LEVEL_SUFFIX, level);
        // Called again for each level on the same player, so the numbers must be worked out afresh
        // from the levels just written.
        p->SetStats();
        for (float v : {p->damages, p->lifePoints, p->regen, p->attackSpeed, p->criticalChances,
                        p->superCriticalChances, p->hyperCriticalChances, p->criticalBonus})
            EXPECT_TRUE(std::isfinite(v)) << v;
        // Being finite is not enough for the damage: zero or a negative number would pass the
        // check above.
        EXPECT_GT(p->damages, 0);
    }
}

}  // namespace
