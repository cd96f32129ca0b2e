/*
 * Plays simulated adverts and a consent screen in a real world, frame by frame, and checks what
 * the game is told and when. A typical test makes an advert ready, shows it, then ends it by a
 * tap, by a driver call or by letting the countdown run. The outcome is not delivered inside those
 * calls but on a later frame, so tests step the world before they look at results. ShowRewarded
 * fills the fixture's results, resultFrames and clicks, which the tests then read.
 */
#include "engine/platform/SimulatedAdNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Overlays.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Members are public because the case table's lambdas reach them through a reference to this base
// class, which protected access from a derived test would not allow.
class SimulatedAdNetworkTest : public ::testing::Test {
public:
    // Short times keep the tests quick: at 60 frames a second a load takes about 30 frames, a
    // rewarded advert 120 and an interstitial 60.
    void SetUp() override {
        ads.loadSeconds = 0.5f;
        ads.SetDuration(AdFormat::Rewarded, 2);
        ads.SetDuration(AdFormat::Interstitial, 1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
    // Adding a half rounds to the nearest frame. 0.3 s is 18 frames, but the float division may
    // land just under 18, and a bare cast would then give 17.
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
    // Shows a rewarded advert and records every close callback with the frame it came on.
    bool ShowRewarded() {
        // Noted before the advert opens, so a callback from inside Show would carry this same
        // frame number and fail the later-frame check.
        shownAt = world.time.frameCount;
        return ads.Show(AdFormat::Rewarded, {.onClicked = [this] { ++clicks; },
                                             .onClosed =
                                                 [this](bool earned) {
                                                     results.push_back(earned);
                                                     resultFrames.push_back(world.time.frameCount);
                                                 }});
    }
    // Presses the middle of the object's rectangle: x 100 and width 40 give 120. The object must
    // exist and have a RectTransform, as neither pointer is checked.
    void Tap(GameObject* o) {
        const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
        TapAt({r.x + r.w / 2, r.y + r.h / 2});
    }
    // Press and release are injected at one point, and the frame after them lets the world act on
    // the tap. A caller therefore already stands one frame later.
    void TapAt(Vec2 c) {
        auto& events = world.Service<EventSystem>();
        events.InjectPointer(PointerAction::Down, c);
        events.InjectPointer(PointerAction::Up, c);
        Frames(1);
    }

    World world;
    // Bound from world, so world must stay declared above it.
    SimulatedAdNetwork& ads = world.Service<SimulatedAdNetwork>();
    std::vector<bool> results;
    std::vector<int64_t> resultFrames;
    int64_t shownAt = 0;
    int clicks = 0;
};

TEST_F(SimulatedAdNetworkTest, LoadsAfterTheDelayOnlyWithFill) {
    ads.SetFill(AdFormat::Rewarded, false);
    ads.Load(AdFormat::Rewarded);
    ads.Load(AdFormat::Interstitial);
    // 18 frames in, short of the half-second load. The next 0.3 s brings the total to 0.6 s and
    // past it.
    Seconds(0.3f);
    EXPECT_FALSE(ads.IsReady(AdFormat::Interstitial));
    Seconds(0.3f);
    EXPECT_TRUE(ads.IsReady(AdFormat::Interstitial));
    Seconds(2);
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded)) << "no fill, no advert";
    // Without fill the slot stays in Loading instead of failing, which is why the test never calls
    // Load again: restoring fill is enough, and 0.6 s leaves room for one more delay of 0.5 s.
    EXPECT_EQ(ads.slotState(AdFormat::Rewarded), SimulatedAdNetwork::SlotState::Loading);
    ads.SetFill(AdFormat::Rewarded, true);
    Seconds(0.6f);
    EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded)) << "the retrying load succeeds once fill is back";
}

TEST_F(SimulatedAdNetworkTest, NothingReadyShowsNothingAndNeverCallsBack) {
    EXPECT_FALSE(ShowRewarded());
    EXPECT_FALSE(ads.IsShowing());
    // Leaves time for a late callback, which would show up in results.
    Frames(5);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(world.Find("AdOverlay"), nullptr);
}

TEST_F(SimulatedAdNetworkTest, OutcomesComeOnceAndOnALaterFrame) {
    // One way to end an advert and whether it should pay out. Only watching to the end or the
    // driver's Finish earns; 2.1 s is just past the 2 s countdown.
    struct Case {
        const char* name;
        std::function<void(SimulatedAdNetworkTest&)> act;
        bool earned;
    } cases[] = {
        {"closed at once", [](auto& t) { t.ads.CloseEarly(); }, false},
        {"closed halfway",
         [](auto& t) {
             t.Seconds(1);
             t.ads.CloseEarly();
         },
         false},
        {"finished by the driver", [](auto& t) { t.ads.Finish(); }, true},
        {"countdown ran out", [](auto& t) { t.Seconds(2.1f); }, true},
        {"close button tapped",
         [](auto& t) {
             t.Frames(1);
             t.Tap(t.world.Find("AdOverlay/close"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture and one network, so old outcomes are cleared and the slot,
        // used up by the case before, is made ready again.
        results.clear();
        resultFrames.clear();
        ads.SetReady(AdFormat::Rewarded, true);
        ASSERT_TRUE(ShowRewarded());
        EXPECT_TRUE(ads.IsShowing());
        EXPECT_TRUE(results.empty()) << "never inside Show";
        c.act(*this);
        EXPECT_FALSE(ads.IsShowing());
        // The advert is already gone from the screen, but its callback may still be pending. Three
        // frames let it arrive and would also reveal a second one.
        Frames(3);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.earned);
        EXPECT_GT(resultFrames[0], shownAt);
        EXPECT_EQ(world.Find("AdOverlay"), nullptr);
        EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded)) << "a shown advert is used up";
    }
}

TEST_F(SimulatedAdNetworkTest, TheOverlayTakesEveryPressAwayFromTheGame) {
    // A game button covering the whole screen behind the advert.
    GameObject* hud = world.CreateObject("Hud");
    hud->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* behind = world.CreateObject("bPlay", hud);
    auto* rt = behind->AddComponent<RectTransform>();
    // Anchors at opposite corners with no size delta stretch the button over its whole parent, so
    // any tap that leaks through the overlay would hit it.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    behind->AddComponent<UiImage>();
    int gameClicks = 0;
    behind->AddComponent<Button>()->onClick.AddListener([&] { ++gameClicks; });
    Frames(1);

    ads.SetReady(AdFormat::Rewarded, true);
    ASSERT_TRUE(ShowRewarded());
    Frames(1);
    TapAt({20, 1320});  // bare dimmer, bottom-left corner
    Tap(world.Find("AdOverlay/advert"));
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(ads.IsShowing()) << "tapping the advert does not close it";
    Frames(1);
    EXPECT_EQ(clicks, 1);
    ads.Finish();
    Frames(2);
    Tap(behind);
    EXPECT_EQ(gameClicks, 1) << "the game takes presses again once the advert is gone";
}

TEST_F(SimulatedAdNetworkTest, OneAdvertAtATime) {
    ads.SetReady(AdFormat::Rewarded, true);
    ads.SetReady(AdFormat::Interstitial, true);
    ASSERT_TRUE(ShowRewarded());
    EXPECT_FALSE(ads.Show(AdFormat::Interstitial, {}));
    // A refused Show must not use up the advert, since the same one is shown below without another
    // load.
    EXPECT_TRUE(ads.IsReady(AdFormat::Interstitial));
    ads.Finish();
    Frames(1);
    EXPECT_TRUE(ads.Show(AdFormat::Interstitial, {}));
    EXPECT_FALSE(ads.Finish() && ads.Finish()) << "a second finish has nothing to close";
}

TEST_F(SimulatedAdNetworkTest, InterstitialsEarnNothingEvenWhenWatched) {
    ads.SetReady(AdFormat::Interstitial, true);
    // An optional keeps "not called" apart from "called with false", which a plain bool could not.
    std::optional<bool> earned;
    ASSERT_TRUE(ads.Show(AdFormat::Interstitial, {.onClicked = {}, .onClosed = [&](bool e) { earned = e; }}));
    Seconds(1.2f);
    Frames(1);
    ASSERT_TRUE(earned.has_value());
    EXPECT_FALSE(*earned);
}

TEST_F(SimulatedAdNetworkTest, TheAdvertPlaysInRealTimeWhileTheGameIsFrozen) {
    // Game time stands still, yet 132 frames of 1/60 s must carry the advert past its 2 s.
    world.time.timeScale = 0;
    ads.SetReady(AdFormat::Rewarded, true);
    ASSERT_TRUE(ShowRewarded());
    Seconds(2.2f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]);
}

TEST_F(SimulatedAdNetworkTest, ConsentScreenReturnsTheToggledChoiceOnce) {
    std::vector<ConsentChoice> answers;
    ASSERT_TRUE(ads.ShowConsent({true, true}, [&](ConsentChoice c) { answers.push_back(c); }));
    EXPECT_FALSE(ads.ShowConsent({}, {}));
    Frames(1);
    // Both choices start on, so one tap turns analytics off and leaves personalised adverts as
    // they were.
    Tap(world.Find("ConsentOverlay/panel/bAnalytics"));
    Tap(world.Find("ConsentOverlay/panel/bConfirm"));
    // The tap on confirm has already run a frame, and the answer must still be outstanding; it
    // arrives within the next two.
    EXPECT_TRUE(answers.empty());
    Frames(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].personalisedAds);
    EXPECT_FALSE(answers[0].analytics);
    EXPECT_FALSE(ads.IsConsentShowing());
}

}  // namespace
