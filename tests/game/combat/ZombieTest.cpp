/*
 * Checks zombies at two levels: the static rules for hit points, damage, critical hits and coins
 * with plain numbers, and then live zombies in a played map. The live tests start a map with Play,
 * step until the group of StepA is detected, and strike with TakeDamages. They follow the results
 * through hit points, kill count, coins, popups and the materials the body wears.
 */
#include "game/combat/Zombie.h"

#include "engine/scene2d/ShapeRenderer.h"
#include "game/combat/FightFixture.h"
#include "game/combat/PopUp_DamageTaken.h"
#include "game/combat/ZombieAttack.h"
#include "game/progression/StatsManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vornik;
using fighttest::FightTest;

namespace {

TEST(ZombieRules, HitPointsAndDamageGrowWithLevelAndLoopMode) {
    // Both values grow by a fixed amount per level above 1: at level 11, hit points are 10 + 5 ×
    // 10 = 60 and damage is 1 + 10 = 11. Damage is then multiplied by 1 + 10 × k, where k is the
    // number of full hundreds in the level, so level 100 gives 100 × 11 = 1100.
    struct Case {
        int level;
        bool loop;
        float hp;
        float damages;
    } cases[] = {
        {1, false, 10, 1},
        {11, false, 10 + 5 * 10, 1 + 10},
        {3, true, 10 + 5 * (3 - 6), 1 + (3 - 6)},  // loop mode: six levels back, negative below 6
        {250, false, 1255, (1 + 249) * 21},        // k = 2: no hit-point factor yet, damage × 21
        {100, false, 505, (1 + 99) * 11},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Zombie::ScaledHp(10, 5, c.level, c.loop, 0.25f), c.hp) << c.level;
        EXPECT_FLOAT_EQ(ZombieAttack::ScaledDamages(1, 1, c.level, c.loop, 10), c.damages) << c.level;
    }
    // Level 500: 10 + 5 × 499 = 2505, then S = 5 × 0.25 + 0.076 × (0+1+2+3+4) = 2.01 with F = 1.
    EXPECT_NEAR(Zombie::ScaledHp(10, 5, 500, false, 0.25f), 2505 + 2.01f * 2505, 0.05f);
    // Past level ~2 million the hundreds' factor leaves the int range: it must keep growing.
    const float at2m = Zombie::ScaledHp(10, 5, 2'000'000, false, 0.25f);
    const float at3m = Zombie::ScaledHp(10, 5, 3'000'000, false, 0.25f);
    // A factor that wrapped round would show as negative hit points or as fewer at the higher
    // level, so sign and order are both checked.
    EXPECT_GT(at2m, 0);
    EXPECT_GT(at3m, at2m);
}

TEST(ZombieRules, OneRollDecidesTheCriticalTier) {
    struct Case {
        float roll;
        float multiplier;
        int layerBoost;
    } cases[] = {{0.4f, 8, 3}, {0.7f, 4, 2}, {2, 2, 1}, {3, 2, 1}, {3.5f, 1, 0}, {100, 1, 0}};
    // The chances passed are 3 for a critical hit, 1 for the next tier and 0.5 for the top one. A
    // roll equal to a chance still counts, as the case of 3 shows, and the rarest tier reached
    // wins: 0.4 lies under all three and deals 5 × 8 = 40.
    for (const Case& c : cases) {
        const Zombie::Hit hit = Zombie::RollHit(5, c.roll, 3, 1, 0.5f);
        EXPECT_FLOAT_EQ(hit.multiplier, c.multiplier) << c.roll;
        EXPECT_FLOAT_EQ(hit.damage, 5 * c.multiplier) << c.roll;
        EXPECT_EQ(hit.layerBoost, c.layerBoost) << c.roll;
    }
    EXPECT_EQ(Zombie::RollHit(5, 0.4f, 3, 1, 0.5f).color, (engine::Rgba{1, 0.8f, 0.1f, 1}));
    // Each tier reads in its own colour, none of them the plain hit's white.
    const engine::Rgba tiers[] = {
        Zombie::RollHit(5, 100, 3, 1, 0.5f).color, Zombie::RollHit(5, 2, 3, 1, 0.5f).color,
        Zombie::RollHit(5, 0.7f, 3, 1, 0.5f).color, Zombie::RollHit(5, 0.4f, 3, 1, 0.5f).color};
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) EXPECT_NE(tiers[i], tiers[j]) << i << " " << j;
    EXPECT_EQ(Zombie::RollHit(5, 0.7f, 3, 1, 0.5f).color, (engine::Rgba{0.82f, 0.45f, 1, 1}));
    EXPECT_EQ(Zombie::RollHit(5, 2, 3, 1, 0.5f).color, (engine::Rgba{1, 0.25f, 0.2f, 1}));
    // A super-critical chance above the critical one: nothing between them reaches the super tier.
    EXPECT_FLOAT_EQ(Zombie::RollHit(5, 2, 1, 3, 0.5f).multiplier, 1);
    // A roll of 0.8 is within the critical chance of 1 as well as the super chance of 3, so it
    // gets the ×4. The roll of 2 above misses the critical chance and stays a plain hit.
    EXPECT_FLOAT_EQ(Zombie::RollHit(5, 0.8f, 1, 3, 0.5f).multiplier, 4);
}

TEST(ZombieRules, CoinsGrowFivePercentALevel) {
    const BigNumber base{4, 0};
    EXPECT_EQ(Zombie::LevelCoins(base, static_cast<double>(1.05f), 1), base);
    const BigNumber at11 = Zombie::LevelCoins(base, static_cast<double>(1.05f), 11);
    // Level 11 means ten steps of growth, 4 × 1.05^10 ≈ 6.516. The factor is widened from the
    // float here too, since the double 1.05 differs enough to miss the 1e-9 tolerance.
    EXPECT_NEAR(at11.value, 4 * std::pow(static_cast<double>(1.05f), 10), 1e-9);
    EXPECT_NEAR(at11.value / 4, 1.629, 1e-3);
    // Far levels stay finite big numbers.
    const BigNumber far = Zombie::LevelCoins(base, static_cast<double>(1.05f), 5000);
    EXPECT_TRUE(std::isfinite(far.value));
    // 4 × 1.05^4999 is about 10^106.5, so the size has to be carried by the exponent while the
    // value stays small.
    EXPECT_GT(far.exponent, 100);
}

class ZombieTest : public FightTest {
protected:
    // Returns null for a step that is missing or has no zombies left. The pointer is a raw one,
    // good for as long as the zombie exists.
    Zombie* First(const char* step = "StepA") {
        auto zs = ZombiesOf(step);
        return zs.empty() ? nullptr : zs[0];
    }
    // The group of StepA is shown and its zombies have run their first frame.
    Zombie* ShownZombie() {
        EXPECT_TRUE(StepUntil([&] { return Step("StepA")->IsDetected(); }, 5));
        scene.Step();
        return First();
    }
    // Counts direct children of the present chunk, which is where damage numbers are attached.
    // Popups nested deeper or left on another chunk are not seen.
    size_t PopUpsOnChunk() {
        size_t n = 0;
        engine::GameObject* chunk = map_()->presentMapChunk()->gameObject();
        for (size_t i = 0; i < chunk->childCount(); ++i)
            n += chunk->child(i)->GetComponent<PopUp_DamageTaken>() != nullptr;
        return n;
    }
};

TEST_F(ZombieTest, ScalingHappensWhenTheZombieShowsAndChallengeZombiesUseTheirLevel) {
    Play("Fight/Four", 11);
    Zombie* z = ShownZombie();
    ASSERT_NE(z, nullptr);
    // Level 11 turns the walker's 10 hit points into 10 + 5 × 10 = 60. The base must be scaled
    // along with the current value, so that the zombie starts at full life.
    EXPECT_FLOAT_EQ(z->hp, 60);
    EXPECT_FLOAT_EQ(z->hpBase(), 60);
    EXPECT_FLOAT_EQ(z->zombieAttack()->damages, 11);

    // A challenge zombie at challenge level 0 has nothing.
    engine::GameObject* holder = scene.world->CreateObject("Holder");
    // Under an inactive holder the new zombie does not start yet. That leaves time to set
    // challengerKey before activation triggers the scaling that depends on it.
    holder->SetActive(false);
    engine::GameObject* o = engine::Templates::Instantiate(*scene.world, "Fight/Walker", holder);
    o->GetComponent<Zombie>()->challengerKey = "Horde";
    holder->SetActive(true);
    scene.Step();
    EXPECT_FLOAT_EQ(o->GetComponent<Zombie>()->hp, 0);
    EXPECT_FLOAT_EQ(o->GetComponent<ZombieAttack>()->damages, 0);
}

TEST_F(ZombieTest, AKillPaysCoinsWithTheBonusAndTellsEveryone) {
    Play("Fight/Four", 11);
    Zombie* z = ShownZombie();
    int deaths = 0;
    // Adds one only when the event passes this very zombie, so the count checks the argument as
    // well as the number of calls.
    z->OnZombieDie.AddListener([&](Zombie* dead) { deaths += dead == z; });
    const int killsBefore = game()->zombiesKilled;
    const BigNumber before = player()->Coins();
    z->TakeDamages(1e6f);
    EXPECT_TRUE(z->IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(game()->zombiesKilled, killsBefore + 1);
    // The walker's 5 coins grow over ten levels to 5 × 1.05^10 ≈ 8.14.
    const double r = 5 * std::pow(static_cast<double>(1.05f), 10);
    EXPECT_NEAR((player()->Coins() - before).value, r, 1e-6);
    z->TakeDamages(1e6f);  // the dead take nothing more and pay nothing more
    EXPECT_EQ(deaths, 1);

    // +50 % coins from a boost, doubled by the hero's gold-drop stat.
    player()->bonusCoins.setValue(50);
    hero()->statsManager()->AddModifier(Modifier{1, ModifierType::Multiply, StatType::GoldDropMultiplier});
    const BigNumber mid = player()->Coins();
    // This has to be another, living zombie, since the dead pay nothing: the one killed above must
    // have left the step's list.
    ZombiesOf("StepA")[0]->TakeDamages(1e6f);
    // The stat doubles the 50 % bonus and not the whole reward, so the kill pays 8.14 × (1 + 0.5 ×
    // 2) ≈ 16.29.
    EXPECT_NEAR((player()->Coins() - mid).value, r * (1 + 0.5 * 2), 1e-6);
}

TEST_F(ZombieTest, EveryHitShowsItsNumberTheLethalOneToo) {
    Play("Fight/Four");
    Zombie* z = ShownZombie();
    const size_t before = PopUpsOnChunk();
    z->TakeDamages(3);
    EXPECT_FLOAT_EQ(z->hp, 7);  // the player's critical chances are tiny: a normal hit
    z->TakeDamages(50);
    EXPECT_TRUE(z->IsDead());
    // No frame runs between the two blows, so neither number can have faded before they are
    // counted.
    EXPECT_EQ(PopUpsOnChunk(), before + 2);
}

TEST_F(ZombieTest, AHitFlashesForSeveralFramesAndACorpseFadesAwayAfterItsFall) {
    Play("Fight/Four");
    Zombie* z = ShownZombie();
    std::vector<engine::ShapeRenderer*> renderers =
        z->gameObject()->GetComponentsInChildren<engine::ShapeRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    const std::string normal = renderers.front()->material.name;
    // One point out of ten leaves the zombie alive, so the material changes counted below come
    // from the flash and not from a corpse.
    z->TakeDamages(1);
    int flashFrames = 0;
    for (int i = 0; i < 30; ++i) {
        scene.Step();
        flashFrames += renderers.front()->material.name != normal;
    }
    EXPECT_GE(flashFrames, 4) << "a flash of less than a frame is never seen";
    EXPECT_EQ(renderers.front()->material.name, normal) << "and it ends";

    z->TakeDamages(1e6f);
    scene.StepSeconds(Zombie::kCorpseSeconds * 0.5f);
    for (engine::ShapeRenderer* r : renderers) EXPECT_GT(r->material.color.a, 0) << "still lying there";
    // Covers the rest of the lying time, the whole fade and a tenth of a second to spare. The
    // renderers are read afterwards, so the faded zombie's object must still exist.
    scene.StepSeconds(Zombie::kCorpseSeconds * 0.5f + Zombie::kCorpseFadeSeconds + 0.1f);
    for (engine::ShapeRenderer* r : renderers) EXPECT_EQ(r->material.color.a, 0) << r->gameObject()->name();
}

TEST_F(ZombieTest, BlowsDuringAFlashDoNotProlongItAndALaterBlowFlashesAgain) {
    Play("Fight/Four");
    Zombie* z = ShownZombie();
    std::vector<engine::ShapeRenderer*> renderers =
        z->gameObject()->GetComponentsInChildren<engine::ShapeRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    // Whole materials are copied before the first blow, so the end of the test can compare name,
    // colour and flash with what was really worn.
    std::vector<engine::Material> worn;
    for (engine::ShapeRenderer* r : renderers) worn.push_back(r->material);
    const auto flashing = [&] {
        int n = 0;
        for (size_t i = 0; i < renderers.size(); ++i) n += renderers[i]->material.name != worn[i].name;
        return n;
    };
    const auto framesOfFlash = [&] {
        int frames = 0;
        for (int i = 0; i < 30; ++i) {
            // Two frames have run by now, and a flash lasts at least four, so this blow lands
            // inside it. At 0.01 a blow, the four in this test take 0.04 of the zombie's 10 hit
            // points and cannot kill it.
            if (i == 2) z->TakeDamages(0.01f);  // a second blow inside the flash
            scene.Step();
            frames += flashing() > 0;
        }
        return frames;
    };
    z->TakeDamages(0.01f);
    // Checked before any frame has run: the flash has to start within TakeDamages itself, on every
    // renderer.
    EXPECT_EQ(flashing(), static_cast<int>(renderers.size())) << "the whole body at once";
    const int first = framesOfFlash();
    EXPECT_GE(first, 4);
    // The extra frame allows for the flash ending between two frames. A flash restarted by the
    // second blow would run about two frames longer.
    EXPECT_LE(first, static_cast<int>(Zombie::kBlinkSeconds * 60) + 1) << "the second blow adds no time";
    z->TakeDamages(0.01f);
    EXPECT_EQ(framesOfFlash(), first) << "a blow after the flash ended flashes just as long";
    // The blows inside a flash are the hard case here: if one saved the flash material as the worn
    // one, the body would never get its own look back.
    for (size_t i = 0; i < renderers.size(); ++i) {
        EXPECT_EQ(renderers[i]->material.name, worn[i].name) << "what it wore is back";
        EXPECT_EQ(renderers[i]->material.color, worn[i].color);
        EXPECT_EQ(renderers[i]->material.flash, worn[i].flash);
    }
}

}  // namespace
