/*
 * Plays cues through the facade and reads what came of them from the sound device's play counters
 * and the haptics log. The fixture starts a services world with the shipped cue table, and time
 * moves only when a test steps frames, so intervals and pauses are exact to a frame. Counters add
 * up through a test unless it resets them. The last test needs no world and parses small tables
 * directly.
 */
#include "game/services/CueTable.h"

#include "engine/audio/Audio.h"
#include "engine/platform/LoggedHaptics.h"
#include "engine/platform/SoundDevice.h"
#include "game/services/VnDataManager.h"
#include "support/TestSupport.h"
#include "tests/game/services/ServicesWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vornik::Toolbelt;

namespace {

class CueTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests use the facade without
    // checking it again.
    void SetUp() override {
        g.Step();
        ASSERT_NE(g.facade, nullptr);
        ASSERT_FALSE(g.facade->cueTable.cues.empty()) << "the shipped cue table loads";
    }
    engine::Audio& audio() { return g.world->Service<engine::SoundDevice>().audio(); }
    engine::LoggedHaptics& haptics() { return g.world->Service<engine::LoggedHaptics>(); }

    // Must stay above g: members are built in order and g takes its folder from dir. In the
    // reverse order of destruction, the world quits before the folder goes.
    testsupport::TempDir dir;
    servicestest::ServicesWorld g{dir.Str(), servicestest::Utc("2026-12-24T10:00:00Z")};
};

TEST_F(CueTest, ARunOfCoinsClimbsItsScaleIsThinnedAndStartsLowAgainAfterAPause) {
    // 0.1 s apart: each is heard, one step higher than the last.
    for (int i = 0; i < 5; ++i) {
        // The cue named "coin" plays effects coin_1 to coin_5 in turn, one for each call.
        g.facade->Cue("coin");
        g.StepSeconds(0.1f);
    }
    for (int step = 1; step <= 5; ++step)
        EXPECT_EQ(audio().EffectPlays("coin_" + std::to_string(step)), 1) << step;
    // Faster than its interval: most are dropped, so a shower of coins is not a wall of sound.
    audio().ResetCounters();
    // Twelve cues, one frame apart, cover 0.2 s. The bounds of 2 to 4 plays leave room for how the
    // interval falls on the frames.
    for (int i = 0; i < 12; ++i) {
        g.facade->Cue("coin");
        g.Step();
    }
    EXPECT_GE(audio().TotalEffectPlays(), 2);
    EXPECT_LE(audio().TotalEffectPlays(), 4);
    EXPECT_EQ(audio().EffectPlays("coin_1"), 0) << "still the same burst, still climbing";
    // A full second without a coin ends the burst, so the next one is coin_1 again.
    g.StepSeconds(1);
    audio().ResetCounters();
    g.facade->Cue("coin");
    EXPECT_EQ(audio().EffectPlays("coin_1"), 1);
}

// The counters are not reset between the three rounds: plays go 1, 1, 2 and heavy impacts 1, 2, 2.
TEST_F(CueTest, SoundAndVibrationSwitchesGateTheirOwnHalfOfACue) {
    g.facade->Cue("lose");
    EXPECT_EQ(audio().EffectPlays("lose"), 1);
    EXPECT_EQ(haptics().Count(engine::HapticType::HeavyImpact), 1);

    g.facade->dataManager()->ToggleSoundEffect();
    // The pause keeps the rounds well apart, so a silent cue can be put down to the switch and not
    // to a minimum interval.
    g.StepSeconds(1);
    g.facade->Cue("lose");
    EXPECT_EQ(audio().EffectPlays("lose"), 1) << "Sound off: nothing more is heard";
    EXPECT_EQ(haptics().Count(engine::HapticType::HeavyImpact), 2) << "but it is still felt";

    g.facade->dataManager()->ToggleSoundEffect();
    g.facade->dataManager()->ToggleVibration();
    g.StepSeconds(1);
    g.facade->Cue("lose");
    EXPECT_EQ(audio().EffectPlays("lose"), 2);
    EXPECT_EQ(haptics().Count(engine::HapticType::HeavyImpact), 2);
}

TEST_F(CueTest, HitsBuzzLightlyAtMostOnceInTheirIntervalAndUnknownCuesDoNothing) {
    for (int i = 0; i < 10; ++i) {
        // The hits fall at 0, 0.05 and so on up to 0.45 s. The first buzzes, then one at about
        // 0.25 s; a third buzz would need a hit at about 0.5 s.
        g.facade->Cue("hit.blade");
        g.StepSeconds(0.05f);
    }
    // Ten hits in half a second: one buzz every quarter second, not ten.
    EXPECT_EQ(haptics().Count(engine::HapticType::LightImpact), 2);
    // The sound is held back less than the buzz: at least half of the ten hits must be heard.
    EXPECT_GE(audio().EffectPlays("hit_blade"), 5);
    const int before = audio().TotalEffectPlays();
    g.facade->Cue("no.such.cue");
    EXPECT_EQ(audio().TotalEffectPlays(), before);
}

TEST(CueTableTest, BadTablesAreRefusedNamingTheCueAndField) {
    // Stands for the list of existing sounds, so the test needs no audio files. It captures
    // nothing, which lets the + in +known turn it into a plain function pointer.
    auto known = [](std::string_view s) { return s == "coin" || s == "hit"; };
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"not json", "Cues.json"},
        {R"({"cues":[{"name":"a","sounds":["coin"],"volume":2}]})", "volume"},
        {R"({"cues":[{"name":"a","sounds":["kazoo"]}]})", "kazoo"},
        {R"({"cues":[{"name":"a","haptic":"Rumble"}]})", "Rumble"},
        {R"({"cues":[{"name":"a","sounds":["coin"],"minIntervall":1}]})", "minIntervall"},
        {R"({"cues":[{"name":"a","sounds":["coin"]},{"name":"a","sounds":["hit"]}]})", "twice"},
        {R"({"cues":[{"name":"a"}]})", "neither"},
        {R"({"cues":[{"name":"","sounds":["coin"]}]})", "name"},
    };
    for (const Case& c : cases) {
        CueTable table;
        // One blank cue goes in first, so a size of 1 after the refusal shows that the table was
        // neither cleared nor added to.
        table.cues.push_back({});
        std::vector<std::string> errors;
        EXPECT_FALSE(CueTable::Parse(c.text, "Config/Cues", table, errors, +known)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors.front().find(c.mentions), std::string::npos) << errors.front();
        EXPECT_EQ(table.cues.size(), 1u) << "a refused table leaves the old one";
    }
    CueTable table;
    std::vector<std::string> errors;
    EXPECT_TRUE(CueTable::Parse(R"({"cues":[{"name":"coin","sounds":["coin"],"haptic":"LightImpact"}]})",
                                "Config/Cues", table, errors, +known));
    EXPECT_TRUE(errors.empty());
    ASSERT_NE(table.Find("coin"), nullptr);
}

}  // namespace
