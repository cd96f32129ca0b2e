/*
 * Checks how a stat turns its type's base and its modifiers into one value, and how a StatsManager
 * keeps one stat per type. The Stat tests build a stat directly, feed it modifiers and read
 * value(), which must reflect each change at once. The manager tests do the same through a
 * component on an object in a World. Refused calls are observed through the engine log: a test
 * notes the last index, makes the bad calls, then searches only what was logged since.
 */
#include "game/progression/Stat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/progression/Modifier.h"
#include "game/progression/StatsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vornik;

namespace {

// The slot is the same for every modifier because no expectation here depends on it.
Modifier Mod(float value, ModifierType type, StatType stat) {
    return Modifier{value, type, stat, SlotType::Skin};
}

// Ends each message with a newline, so a searched phrase cannot match across two neighbouring
// messages.
std::string LoggedSince(int64_t index) {
    std::string out;
    for (const engine::LogLine& l : engine::Log::Since(index)) out += l.text + "\n";
    return out;
}

TEST(StatTest, NamesAndBasesOfEveryType) {
    // Types are plain integers so that the table can also hold values outside the named range: 10
    // and -1 must fall back to NO_NAME_SET and a base of 0.
    struct Case {
        int type;
        const char* name;
        float base;
    } cases[] = {
        {0, "NO_NAME_SET", 0},  {1, "NO_NAME_SET", 0},
        {2, "NO_NAME_SET", 0},  {3, "Global critical chance", 0},
        {4, "Attack speed", 1}, {5, "Damage", 1},
        {6, "Life max", 1},     {7, "Life Regen", 1},
        {8, "Gold drop", 1},    {9, "Reward on level end", 0},
        {10, "NO_NAME_SET", 0}, {-1, "NO_NAME_SET", 0},
    };
    for (const Case& c : cases) {
        const auto type = static_cast<StatType>(c.type);
        EXPECT_EQ(Stat::PrintStatName(type), c.name) << c.type;
        // Exact comparison is fine here, since the bases are 0 and 1, which a float holds exactly.
        EXPECT_EQ(Stat::GetBaseValue(type), c.base) << c.type;
        // A stat with no modifiers reads its type's base.
        EXPECT_EQ(Stat(type).value(), c.base) << c.type;
    }
}

TEST(StatTest, AdditiveModifiersThenTheSumOfMultipliers) {
    using T = ModifierType;
    // The expected rule is (base + additive modifiers) × (1 + sum of multipliers). For AddPercent
    // with Multiply that is (1 + 0.1) × (1 + 0.5) = 1.65, although the Multiply is added first, so
    // insertion order must not matter. Two multipliers of 0.5 give 1 × (1 + 1) = 2; compounding
    // them would give 2.25.
    struct Case {
        const char* what;
        StatType stat;
        std::vector<Modifier> mods;
        float expected;
    } cases[] = {
        {"Add on a multiplier adds to its base of 1",
         StatType::LifeMultiplier,
         {Mod(0.2f, T::Add, StatType::LifeMultiplier)},
         1.2f},
        {"AddPercent then Multiply",
         StatType::AttackDamageMultiplier,
         {Mod(0.5f, T::Multiply, StatType::AttackDamageMultiplier),
          Mod(0.1f, T::AddPercent, StatType::AttackDamageMultiplier)},
         1.65f},
        {"multipliers add up before multiplying",
         StatType::GoldDropMultiplier,
         {Mod(0.5f, T::Multiply, StatType::GoldDropMultiplier),
          Mod(0.5f, T::Multiply, StatType::GoldDropMultiplier)},
         2.0f},
        {"a multiplier of a zero base stays zero",
         StatType::GlobalCritBase,
         {Mod(3, T::Multiply, StatType::GlobalCritBase)},
         0.0f},
        {"Add on a zero base",
         StatType::GlobalCritBase,
         {Mod(2, T::Add, StatType::GlobalCritBase), Mod(0.5f, T::Multiply, StatType::GlobalCritBase)},
         3.0f},
    };
    for (const Case& c : cases) {
        Stat s(c.stat);
        for (const Modifier& m : c.mods) s.AddModifier(m);
        // Values such as 0.1 and 0.2 have no exact float form, hence the tolerant comparison.
        EXPECT_FLOAT_EQ(s.value(), c.expected) << c.what;
    }
}

TEST(StatTest, RecomputesAfterEveryChangeAndRefusesNull) {
    Stat s(StatType::LifeRegenMultiplier);
    EXPECT_EQ(s.value(), 1);
    s.AddModifier(Mod(1, ModifierType::Multiply, StatType::LifeRegenMultiplier));
    EXPECT_EQ(s.value(), 2);
    // The new Add goes under the Multiply already there: (1 + 1) × (1 + 1) = 4, not 2 + 1 = 3.
    s.AddModifier(Mod(1, ModifierType::Add, StatType::LifeRegenMultiplier));
    EXPECT_EQ(s.value(), 4);
    s.ClearAllModifiers();
    EXPECT_EQ(s.value(), 1);

    // Taken before the bad call, so an older message with the same words cannot satisfy the
    // search.
    const int64_t before = engine::Log::LastIndex();
    s.AddModifier(nullptr);
    EXPECT_NE(LoggedSince(before).find("mod is null"), std::string::npos);
    EXPECT_TRUE(s.modifiers().empty());
}

TEST(StatTest, ModifierTexts) {
    // Multiply and AddPercent print as percentages, Add as a plain number, all rounded to whole
    // numbers. 0.125 is 12.5% and prints 13, so halves round up here rather than to the even
    // neighbour. -0.004 rounds to zero and must still print "+0%", without a minus sign.
    struct Case {
        Modifier mod;
        const char* text;
    } cases[] = {
        {Mod(0.25f, ModifierType::Multiply, StatType::AttackDamageMultiplier), "+25% Damage!"},
        {Mod(2, ModifierType::Add, StatType::GlobalCritBase), "+2 Global critical chance!"},
        {Mod(0.125f, ModifierType::AddPercent, StatType::LifeMultiplier), "+13% Life max!"},
        {Mod(0.4f, ModifierType::Add, StatType::GoldDropMultiplier), "+0 Gold drop!"},
        {Mod(1.5f, ModifierType::Add, StatType::RewardNbBase), "+2 Reward on level end!"},
        {Mod(-0.004f, ModifierType::Multiply, StatType::NONE), "+0% NO_NAME_SET!"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.mod.GetModText(), c.text);
}

TEST(StatsManagerTest, ModifiersMakeTheirStatAndClearingKeepsIt) {
    engine::World world;
    auto* stats = world.CreateObject("Hero")->AddComponent<StatsManager>();
    // No stat exists until a modifier or AddStat brings one, so GetStat gives null and ValueOr
    // gives the caller's fallback.
    EXPECT_EQ(stats->GetStat(StatType::AttackSpeedMultiplier), nullptr);
    EXPECT_EQ(stats->ValueOr(StatType::AttackSpeedMultiplier, 1), 1);

    stats->AddModifier(Mod(0.5f, ModifierType::Multiply, StatType::AttackSpeedMultiplier));
    // Joins the stat that the previous line created: (1 + 0.2) × (1 + 0.5) = 1.8.
    stats->AddModifier(Mod(0.2f, ModifierType::Add, StatType::AttackSpeedMultiplier));
    ASSERT_TRUE(stats->ContainsStatType(StatType::AttackSpeedMultiplier));
    EXPECT_FLOAT_EQ(stats->GetStat(StatType::AttackSpeedMultiplier)->value(), 1.8f);
    EXPECT_FALSE(stats->ContainsStatType(StatType::GoldDropMultiplier));

    // Clearing removes the modifiers but not the entry, so the lookup below still finds a stat,
    // back at its base of 1.
    stats->ClearAllModifiers();
    EXPECT_TRUE(stats->ContainsStatType(StatType::AttackSpeedMultiplier));
    EXPECT_EQ(stats->GetStat(StatType::AttackSpeedMultiplier)->value(), 1);
}

TEST(StatsManagerTest, RefusesNullAndDuplicateStats) {
    engine::World world;
    auto* stats = world.CreateObject("Hero")->AddComponent<StatsManager>();
    Stat crit(StatType::GlobalCritBase);
    // Gives the first stat a value of 2, so that it can be told from the second, which reads its
    // base of 0.
    crit.AddModifier(Mod(2, ModifierType::Add, StatType::GlobalCritBase));
    stats->AddStat(&crit);

    const int64_t before = engine::Log::LastIndex();
    Stat other(StatType::GlobalCritBase);
    stats->AddStat(&other);
    stats->AddStat(nullptr);
    stats->AddModifier(nullptr);
    const std::string logged = LoggedSince(before);
    EXPECT_NE(logged.find("StatDict already contains a stat with type GlobalCritBase"), std::string::npos);
    EXPECT_NE(logged.find("newStat is null"), std::string::npos);
    EXPECT_NE(logged.find("mod is null"), std::string::npos);
    // The refused duplicate must leave the first stat in place; a replacement would read 0.
    EXPECT_EQ(stats->GetStat(StatType::GlobalCritBase)->value(), 2);
}

}  // namespace
