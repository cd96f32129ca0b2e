/*
 * Drives the time manager frame by frame and watches the world's time scale and fixed step. Scale
 * requests are entries that the manager folds into one scale, by weight and then by arrival, and
 * writes to the world along with a matching step. Timed entries run out on real time, and a nested
 * pause count holds the scale at zero whatever the entries say. The remaining tests cover the
 * manager's own life: waking, a duplicate, deactivation, destruction, and calls made while none
 * exists.
 */
#include "game/framework/TimeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vornik::TimeManager;
using Vornik::TimeScaler;
using Type = TimeScaler::Type;

namespace {

constexpr float kFrame = 1 / 60.f;
constexpr float kBaseStep = 0.02f;

// An entry holds weight, type and value in that order, while the timed Set takes value, seconds,
// type and weight. Set(2, 1, Type::Multiplicative, 10) therefore makes an entry equal to this one.
const TimeScaler kBoost{10, Type::Multiplicative, 2};
// Set(0.35f, 1) gives an equal entry, because type and weight default to a fix at the highest
// priority.
const TimeScaler kSlowMotion{TimeManager::HIGHEST_PRIORITY, Type::fix, 0.35f};

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The step must be set before the manager is added, because the manager takes its base
        // step from the world as it wakes.
        world.time.fixedDeltaTime = kBaseStep;
        holder = world.CreateObject("Managers");
        manager = holder->AddComponent<TimeManager>();
        world.Frame(kFrame);
    }
    // Whole frames of real time; 60 make one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    float Scale() const { return world.time.timeScale; }
    float Step() const { return world.time.fixedDeltaTime; }

    engine::World world;
    engine::GameObject* holder = nullptr;
    TimeManager* manager = nullptr;
};

TEST_F(TimeManagerTest, EntriesFoldInWeightOrderThenArrivalOrder) {
    struct Case {
        const char* name;
        std::vector<TimeScaler> entries;  // in order of arrival
        float expected;
    };
    // The fold starts at 1 and applies entries from the lowest weight up. A multiplier of 3 at
    // weight 1 and an addition of 1 at weight 2 give 1 * 3 + 1 = 4. A fix replaces what was folded
    // before it, so a 3 that arrives after an addition of equal weight leaves 3.
    const std::vector<Case> cases = {
        {"no entries", {}, 1},
        {"boost under the slow motion", {kBoost, kSlowMotion}, 0.35f},
        {"two equal boosts", {kBoost, kBoost}, 4},
        {"additive", {{0, Type::Additive, 0.5f}}, 1.5f},
        {"None is ignored", {{0, Type::None, 7}}, 1},
        {"a fix is modified by higher weights", {{0, Type::fix, 0.5f}, kBoost}, 1},
        {"weight beats arrival", {kBoost, {0, Type::fix, 0.5f}}, 1},
        {"lowest-priority fix", {kBoost, {TimeManager::LOWEST_PRIORITY, Type::fix, 3}}, 6},
        {"equal weights: fix then add", {{5, Type::fix, 3}, {5, Type::Additive, 1}}, 4},
        {"equal weights: add then fix", {{5, Type::Additive, 1}, {5, Type::fix, 3}}, 3},
        {"additive after multiplicative", {{1, Type::Multiplicative, 3}, {2, Type::Additive, 1}}, 4},
    };
    for (const Case& c : cases) {
        // Entries outlive a loop pass, so each case must begin by clearing those of the last.
        TimeManager::ResetTimeScale();
        for (const TimeScaler& e : c.entries) EXPECT_EQ(TimeManager::Set(e), e) << c.name;
        EXPECT_FLOAT_EQ(Scale(), c.expected) << c.name;
        EXPECT_FLOAT_EQ(manager->TimeScale, c.expected) << c.name;
    }
}

TEST_F(TimeManagerTest, FixedStepFollowsTheScaleButNeverDropsToZero) {
    struct Case {
        TimeScaler entry;
        float scale;
        float step;
    };
    // The step is the base step times the scale, so a boost of 2 gives 0.04. At scale 0 the base
    // step is used instead, because a step of zero would give physics no time to advance by.
    // Adding -3 folds to 1 - 3 = -2, which is raised to 0.
    const std::vector<Case> cases = {
        {kBoost, 2, 2 * kBaseStep},
        {kSlowMotion, 0.35f, 0.35f * kBaseStep},
        {{0, Type::fix, 0}, 0, kBaseStep},
        {{0, Type::Additive, -3}, 0, kBaseStep},  // a fold below 0 stops the game
    };
    for (const Case& c : cases) {
        TimeManager::Set(c.entry);
        EXPECT_FLOAT_EQ(Scale(), c.scale);
        EXPECT_FLOAT_EQ(Step(), c.step);
        TimeManager::Remove(c.entry);
        EXPECT_FLOAT_EQ(Scale(), 1);
        EXPECT_FLOAT_EQ(Step(), kBaseStep);
    }
}

TEST_F(TimeManagerTest, RemoveTakesOneEqualEntryAndAlwaysReapplies) {
    TimeManager::Set(kBoost);
    TimeManager::Set(kBoost);
    EXPECT_FLOAT_EQ(Scale(), 4);
    // Entries are matched by value and one is taken per call, so two equal boosts need two
    // removals: 4, then 2, then 1.
    TimeManager::Remove(kBoost);
    EXPECT_FLOAT_EQ(Scale(), 2);
    EXPECT_TRUE(TimeManager::IsActive(kBoost));
    TimeManager::Remove(kBoost);
    EXPECT_FALSE(TimeManager::IsActive(kBoost));

    // Nothing to remove, but the stray write is still replaced by the fold.
    world.time.timeScale = 5;
    TimeManager::Remove(kBoost);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(TimeManagerTest, TimedEntriesEndAfterRealSeconds) {
    const TimeScaler boost = TimeManager::Set(2, 3, Type::Multiplicative, 10);
    const TimeScaler slow = TimeManager::Set(0.35f, 1);
    EXPECT_EQ(slow, kSlowMotion);
    // The slow motion has the highest weight and fixes the result, so the boost is active but does
    // not show.
    EXPECT_FLOAT_EQ(Scale(), 0.35f);

    const double gameStart = world.time.time;
    // The checks stay three frames clear of the deadline on both sides, so rounding in the summed
    // frame times cannot decide the result.
    Frames(57);  // 0.95 s
    EXPECT_TRUE(TimeManager::IsActive(slow));
    Frames(6);  // 1.05 s: one real second, about 0.35 s of game time
    EXPECT_FALSE(TimeManager::IsActive(slow));
    // About 1.05 s at scale 0.35 is roughly 0.37 s of game time. A timer running on game time
    // would not have ended yet.
    EXPECT_LT(world.time.time - gameStart, 0.5);
    // With the slow motion gone, the boost beneath it shows again without being set anew.
    EXPECT_FLOAT_EQ(Scale(), 2);

    Frames(120);  // 3.05 s
    EXPECT_FALSE(TimeManager::IsActive(boost));
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(TimeManagerTest, ResetDropsEntriesAndTheirTimers) {
    TimeManager::Set(2, 1, Type::Multiplicative, 10);
    Frames(30);
    TimeManager::ResetTimeScale();
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FALSE(TimeManager::IsActive(kBoost));

    // An equal boost after the reset gets its full second, not what the old timer had left.
    TimeManager::Set(2, 1, Type::Multiplicative, 10);
    // The old timer had half a second left. After these 0.75 s it would already have removed the
    // new boost, since the two entries are equal.
    Frames(45);
    EXPECT_TRUE(TimeManager::IsActive(kBoost));
    Frames(18);
    EXPECT_FALSE(TimeManager::IsActive(kBoost));
}

TEST_F(TimeManagerTest, AdvertFreezesTheGameAndResumesAtTheFoldThenPresent) {
    TimeManager::Set(2, 1, Type::Multiplicative, 10);
    TimeManager::SetPaused(true);
    EXPECT_TRUE(TimeManager::IsPaused());
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_FLOAT_EQ(manager->TimeScale, 0);
    // As with a fold of zero, the frozen game keeps the base step.
    EXPECT_FLOAT_EQ(Step(), kBaseStep);

    // Entries come and go during the advert without unfreezing it.
    const double gameStart = world.time.time;
    TimeManager::Set(kSlowMotion);
    // 90 frames are 1.5 s, past the boost's one second, although no game time goes by.
    Frames(90);  // the boost expires on real time
    EXPECT_FALSE(TimeManager::IsActive(kBoost));
    TimeManager::Remove(kSlowMotion);
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_EQ(world.time.time, gameStart);

    TimeManager::SetPaused(false);
    EXPECT_FALSE(TimeManager::IsPaused());
    // The boost ran out and the slow motion was removed during the freeze, so the game resumes at
    // 1 and not at the 2 it had before.
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(Step(), kBaseStep);
}

TEST_F(TimeManagerTest, AdvertResumesARunningBoostAndPausesNest) {
    TimeManager::Set(2, 5, Type::Multiplicative, 10);
    TimeManager::SetPaused(true);
    TimeManager::SetPaused(true);
    Frames(30);
    // Two pauses were taken, so the first release only lowers the count and the game stays frozen.
    TimeManager::SetPaused(false);
    EXPECT_TRUE(TimeManager::IsPaused());
    EXPECT_FLOAT_EQ(Scale(), 0);
    TimeManager::SetPaused(false);
    // Half a second of the boost's five has passed, so it is still in the fold on resuming.
    EXPECT_FLOAT_EQ(Scale(), 2);
    EXPECT_FLOAT_EQ(Step(), 2 * kBaseStep);

    // A release without a pause is ignored: the count never goes below zero.
    TimeManager::SetPaused(false);
    EXPECT_FLOAT_EQ(Scale(), 2);
    TimeManager::SetPaused(true);
    EXPECT_FLOAT_EQ(Scale(), 0);

    // A reset empties the entries but leaves the advert's freeze in place.
    TimeManager::ResetTimeScale();
    EXPECT_FLOAT_EQ(Scale(), 0);
    TimeManager::SetPaused(false);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST(TimeManagerLifecycle, WakeCapturesTheConfiguredStepAndADuplicateStandsAside) {
    engine::World world;
    // Both values differ from those used elsewhere, which shows that the manager reads them from
    // the world.
    world.time.fixedDeltaTime = 0.01f;
    world.time.timeScale = 0.5f;
    auto* first = world.CreateObject("A")->AddComponent<TimeManager>();
    EXPECT_FLOAT_EQ(first->TimeScale, 0.5f);
    world.CreateObject("B")->AddComponent<TimeManager>();
    world.Frame(kFrame);
    // The second manager does not take over, even after a frame has run.
    EXPECT_EQ(TimeManager::Instance(), first);

    TimeManager::Set(kBoost);
    // 0.01 * 2: the base is the step configured above, and the fold starts from 1 rather than from
    // the 0.5 found on waking.
    EXPECT_FLOAT_EQ(world.time.fixedDeltaTime, 0.02f);
}

TEST_F(TimeManagerTest, DestroyingTheManagerLeavesTheGameAtNormalSpeed) {
    TimeManager::Set(kSlowMotion);
    // An entry and a pause are both outstanding, and neither may outlast the manager, or the next
    // scene would start slowed or frozen.
    TimeManager::SetPaused(true);
    world.Destroy(holder);
    world.Frame(kFrame);
    EXPECT_EQ(TimeManager::Instance(), nullptr);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(Step(), kBaseStep);
}

TEST_F(TimeManagerTest, TimersSurviveADeactivation) {
    TimeManager::Set(2, 1, Type::Multiplicative, 10);
    TimeManager::Set(0.5f, 3, Type::Multiplicative, 20);
    holder->SetActive(false);
    Frames(90);
    // 1.5 s have passed, but an inactive manager does not process its timers, so the expired boost
    // is still listed.
    EXPECT_TRUE(TimeManager::IsActive(kBoost));
    holder->SetActive(true);  // the boost fell due meanwhile: gone at once
    EXPECT_FALSE(TimeManager::IsActive(kBoost));
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    // The inactive time counts: 90 + 87 frames make 2.95 s, just short of the second entry's three
    // seconds.
    Frames(87);  // 2.95 s
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    Frames(6);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST(TimeManagerWithoutInstance, OperationsAreLoggedNoOps) {
    engine::World world;
    world.time.timeScale = 0.75f;
    const int64_t before = engine::Log::LastIndex();
    // The entry is returned even though nothing was stored, so callers can keep it and remove it
    // later as usual.
    EXPECT_EQ(TimeManager::Set(2, 1, Type::Multiplicative, 10), kBoost);
    TimeManager::SetPaused(true);
    EXPECT_FALSE(TimeManager::IsActive(kBoost));
    EXPECT_FALSE(TimeManager::IsPaused());
    EXPECT_FLOAT_EQ(world.time.timeScale, 0.75f);
    int warnings = 0;
    for (const engine::LogLine& line : engine::Log::Since(before))
        if (line.level == engine::LogLevel::Warn && line.text.find("no TimeManager") != std::string::npos)
            ++warnings;
    // One warning for each of the four static calls above, queries included.
    EXPECT_EQ(warnings, 4);
}

}  // namespace
