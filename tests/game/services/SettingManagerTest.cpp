/*
 * Works the settings panel as a player would and checks what each switch changes: the stored
 * value, the button's look, and the sound, music or vibration behind it. The fixture starts a
 * services world and takes the panel and the data manager from the facade; the panel starts
 * hidden, so tests open it before clicking. Clicks go through the event system where a frame may
 * pass, and straight to the button where the effect must be immediate. Throttling and level
 * milestones are tested by calling their managers directly.
 */
#include "game/services/SettingManager.h"

#include "engine/audio/Audio.h"
#include "engine/platform/LoggedHaptics.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SoundDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/I18nManager.h"
#include "game/services/ServicesWorld.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"
#include "game/services/VnDataManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Vornik::Toolbelt;
using servicestest::ServicesWorld;
using servicestest::Utc;

namespace {

// Relative to the root of the services template, since the world's Find starts there.
constexpr const char* kPanel = "ServicesCanvas/SettingsPanel";

class SettingManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.Step();
        settings = g.facade->settingManager();
        ASSERT_NE(settings, nullptr) << "found among the children although its panel starts hidden";
        data = g.facade->dataManager();
    }
    // A frame runs after Show, so the panel has been through one update before a test reads or
    // clicks it.
    void Open() {
        settings->Show();
        g.Step();
    }
    // A real press and release at the button's centre, through the event system.
    void Click(engine::Button* b) {
        // In a helper, ASSERT leaves only the helper: the test is marked as failed but goes on
        // with its next line.
        ASSERT_NE(b, nullptr);
        const engine::Rect r = b->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        // The centre in screen coordinates: a button at x 100 that is 40 wide is pressed at 120.
        const engine::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        auto& events = g.world->Service<engine::EventSystem>();
        // Press and release both go in before the one frame that follows, so a click takes a
        // single frame.
        events.InjectPointer(engine::PointerAction::Down, c);
        events.InjectPointer(engine::PointerAction::Up, c);
        g.Step();
    }
    // Reads the tint from the Graphic on the button's own object, which has to have one.
    engine::Rgba Colour(engine::Button* b) { return b->gameObject()->GetComponent<engine::Graphic>()->color; }
    engine::Audio& audio() { return g.world->Service<engine::SoundDevice>().audio(); }
    engine::LoggedHaptics& haptics() { return g.world->Service<engine::LoggedHaptics>(); }

    // Declared before g, which takes its folder from it and has to quit before the folder is
    // removed.
    testsupport::TempDir dir;
    ServicesWorld g{dir.Str(), Utc("2026-12-24T10:00:00Z")};
    // Both pointers are owned by the world in g and are valid only as long as it lives.
    SettingManager* settings = nullptr;
    VnDataManager* data = nullptr;
};

TEST_F(SettingManagerTest, FreshInstallHasEverythingOnAndShowsIt) {
    EXPECT_TRUE(data->GetSoundEffect());
    EXPECT_TRUE(data->GetSoundMusic());
    EXPECT_TRUE(data->GetVibration());
    // The -1 is the fallback for an absent key. Getting it back proves that nothing was stored,
    // whereas a saved switch would give 0 or 1.
    EXPECT_EQ(g.store().GetInt("SOUNDMUSIC1", -1), -1) << "defaults are not written";
    Open();
    for (engine::Button* b :
         {settings->bSoundEffect.Get(), settings->bSoundMusic.Get(), settings->bVibration.Get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->gameObject()->activeInHierarchy());
        EXPECT_EQ(Colour(b), SettingManager::COLOR_ON);
    }
    EXPECT_TRUE(settings->bLang.Get()->gameObject()->activeSelf()) << "two languages";
    EXPECT_TRUE(settings->panelBts.Get()->activeSelf());
    Click(settings->bClose.Get());
    EXPECT_FALSE(settings->gameObject()->activeSelf());
}

TEST_F(SettingManagerTest, TheMusicSwitchPausesAndResumesAtOnceAndPersists) {
    ASSERT_TRUE(audio().IsMusicPlaying());
    Open();
    engine::Button* music = settings->bSoundMusic.Get();
    // Calls the button directly. The Click helper would run a frame and so hide a pause that came
    // one frame late.
    music->Click();
    EXPECT_TRUE(audio().IsMusicPaused()) << "within the click, not a frame later";
    EXPECT_EQ(g.store().GetInt("SOUNDMUSIC1"), 0);
    EXPECT_EQ(Colour(music), SettingManager::COLOR_OFF);
    // The switch has one child object for each state, and exactly one of the two is to be active.
    EXPECT_TRUE(music->gameObject()->Find("off")->activeSelf()) << "the switch says it is off";
    EXPECT_FALSE(music->gameObject()->Find("on")->activeSelf());
    music->Click();
    EXPECT_TRUE(audio().IsMusicPlaying());
    EXPECT_EQ(Colour(music), SettingManager::COLOR_ON);
    EXPECT_FALSE(music->gameObject()->Find("off")->activeSelf());

    Click(settings->bSoundEffect.Get());
    EXPECT_FALSE(data->GetSoundEffect());
    // With the effects off, PlayEffect reports false to its caller.
    EXPECT_FALSE(g.facade->soundManager()->PlayEffect("click"));
}

TEST_F(SettingManagerTest, TheVibrationSwitchGivesASampleOnlyWhenSwitchedOn) {
    Open();
    engine::Button* vibration = settings->bVibration.Get();
    vibration->Click();  // off: nothing felt
    EXPECT_EQ(haptics().Total(), 0);
    g.StepSeconds(0.1f);
    vibration->Click();  // on: a light sample
    EXPECT_EQ(haptics().Count(engine::HapticType::LightImpact), 1);
}

// Traced with a limit of 0.03 s: "coin" is felt at 0, refused at 0.010 and 0.020, and felt again
// at 0.031. A refused request doesn't restart the wait, or the last one, 0.011 s after a refusal,
// would fail too. "hit" is felt at 0.010 because each key has its own wait.
TEST_F(SettingManagerTest, HapticsAreThrottledPerKeyInGameTime) {
    VibrationManager* v = g.facade->vibrationManager();
    ASSERT_NE(v, nullptr);
    struct Step {
        float wait;  // one frame of this many seconds before the request, when not 0
        const char* key;
        bool felt;
    } steps[] = {
        {0, "coin", true},      {0.01f, "coin", false}, {0, "hit", true},
        {0.01f, "coin", false}, {0.011f, "coin", true},  // 0.031 s after the first
    };
    for (const Step& s : steps) {
        // Frames of a chosen length are run directly, because Step moves in sixtieths of a second,
        // too coarse for waits of 0.01 s.
        if (s.wait > 0) g.world->Frame(s.wait);
        EXPECT_EQ(v->SmartImpact(engine::HapticType::LightImpact, 0.03f, s.key), s.felt) << s.key;
    }
    // The three are the first "coin", the "hit" and the last "coin".
    EXPECT_EQ(haptics().Count(engine::HapticType::LightImpact), 3);
    // Other types have keys of their own.
    EXPECT_TRUE(v->SmartImpact(engine::HapticType::HeavyImpact, 0.03f, "coin"));
}

TEST_F(SettingManagerTest, WithoutTheVibrationFlagTheButtonIsHiddenAndNothingVibrates) {
    // Changed before the panel opens, so that the button's state is set with the flag already off.
    g.facade->vnConfig.Vibration = false;
    Open();
    EXPECT_FALSE(settings->bVibration.Get()->gameObject()->activeSelf());
    // These calls go past the hidden button, to show that the flag also stops vibration asked for
    // by code.
    g.facade->vibrationManager()->HeavyImpact();
    g.facade->vibrationManager()->LightImpact(0.03f, "x");
    EXPECT_EQ(haptics().Total(), 0);
}

TEST_F(SettingManagerTest, VersionTextAndTheDoubleClickForTheMediationDebugger) {
    // A forced sample shows in brackets at the end of the version text, so it is set before the
    // panel opens.
    g.facade->vnConfig.ABForcedSample = "long-biomes";
    Open();
    EXPECT_EQ(settings->tVersion.Get()->text(),
              std::string("v") + VORNIK_VERSION + "  sdk1.28.0 (long-biomes)");
    auto& network = g.world->Service<engine::SimulatedAdNetwork>();
    engine::Button* version = settings->bVersion.Get();
    Click(version);
    // The second click comes too late to complete a pair, but it starts the next one: the third
    // follows it by about 0.2 s and opens the debugger. The limit therefore lies between the two
    // gaps.
    g.StepSeconds(0.5f);
    Click(version);
    EXPECT_EQ(network.debuggerOpenCount(), 0) << "0.5 s apart";
    g.StepSeconds(0.2f);
    Click(version);
    EXPECT_EQ(network.debuggerOpenCount(), 1) << "0.2 s apart";
}

TEST_F(SettingManagerTest, TheLanguageButtonWalksTheLanguagesAndRefreshesTexts) {
    Open();
    // The title and the label are looked up once and kept, so the checks below show that the same
    // text objects change without the panel being opened again.
    engine::Text* title = g.Find(std::string(kPanel) + "/content/title")->GetComponent<engine::Text>();
    engine::Text* langLabel = settings->bLang.Get()->gameObject()->Find("Text")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text(), "Settings");
    EXPECT_EQ(langLabel->text(), "English");
    Click(settings->bLang.Get());
    EXPECT_EQ(title->text(), "Réglages");
    EXPECT_EQ(langLabel->text(), "Français");
    // The setting is kept as a language code, while the label shows the language's name.
    EXPECT_EQ(data->GetLanguage(), "fr");
    Click(settings->bLang.Get());
    EXPECT_EQ(title->text(), "Settings") << "wraps after the last language";
}

TEST_F(SettingManagerTest, ThePrivacyButtonOpensTheConsentScreen) {
    Open();
    Click(settings->bDataPrivacy.Get());
    EXPECT_TRUE(g.world->Service<engine::SimulatedAdNetwork>().IsConsentShowing());
}

TEST_F(SettingManagerTest, LevelPlayedMilestonesAreSentOnce) {
    // The attribution layer has to be ready first, so that events can be counted right after each
    // call.
    g.UntilAttributionReady();
    data->IncrementLevelPlayed();
    EXPECT_EQ(g.Events("attribution", "1_level_played"), 1);
    data->IncrementLevelPlayed();
    // Counts all attribution events, so a total still at 1 shows that the second level sent
    // nothing under any name.
    EXPECT_EQ(g.AttributionEvents(), 1);
    // Two levels are already counted; three more reach the milestone of 5.
    for (int i = 0; i < 3; ++i) data->IncrementLevelPlayed();
    EXPECT_EQ(g.Events("attribution", "5_level_played"), 1);
}

}  // namespace
