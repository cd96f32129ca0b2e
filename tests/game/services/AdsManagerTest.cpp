/*
 * Runs rewarded and interstitial adverts against a simulated ad network and checks that each
 * caller is answered exactly once. A test makes an advert ready, asks the AdsManager for it, ends
 * it through the network and steps frames so that the close is delivered. While an advert is up,
 * game time is frozen and music is paused; both must then return to their earlier state. Refused
 * interstitials still run their continuation, so the menu that asked can go on.
 */
#include "game/services/AdsManager.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RateDialog.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SoundDevice.h"
#include "game/framework/TimeManager.h"
#include "game/services/ServicesWorld.h"
#include "game/services/SoundManager.h"
#include "game/services/VnDataManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Vornik::Toolbelt;
using engine::AdFormat;
using servicestest::ServicesWorld;
using servicestest::Utc;

namespace {

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.Step();
        ads = g.facade->adsManager();
        ASSERT_NE(ads, nullptr);
        network.SetDuration(AdFormat::Rewarded, 3);
        network.SetDuration(AdFormat::Interstitial, 2);
    }
    // A rewarded request whose answers are recorded with the frame they came on.
    bool AskRewarded() {
        // Noted before the request, so a test can tell an answer on a later frame from one given
        // inside the call.
        askedAt = g.world->time.frameCount;
        return ads->ShowRewarded([this](bool earned) {
            answers.push_back(earned);
            answerFrames.push_back(g.world->time.frameCount);
        });
    }
    // An interstitial chance as the menus take it; returns whether one was shown.
    bool AskInterstitial(bool force = false) {
        // With a delay of -1 the advert is up at once, which lets Finish follow without a step.
        const bool shown = ads->ShowInterstitial([this] { ++continued; }, -1, force);
        if (shown) {
            EXPECT_EQ(continued, continuedBefore) << "the menu continues only once the advert closes";
            network.Finish();
            g.Step(2);
        }
        // The expected count rises whether or not an advert was shown, since the continuation has
        // to run in both cases.
        EXPECT_EQ(continued, ++continuedBefore) << "called exactly once";
        return shown;
    }
    engine::Audio& audio() { return g.world->Service<engine::SoundDevice>().audio(); }

    // Declaration order matters: the world needs the directory's path, and the network reference
    // is taken from the world. Destruction runs the other way, so the directory outlives the
    // world.
    testsupport::TempDir dir;
    ServicesWorld g{dir.Str(), Utc("2026-12-24T10:00:00Z")};
    engine::SimulatedAdNetwork& network = g.world->Service<engine::SimulatedAdNetwork>();
    AdsManager* ads = nullptr;
    std::vector<bool> answers;
    std::vector<int64_t> answerFrames;
    int64_t askedAt = 0;
    int continued = 0;
    int continuedBefore = 0;
};

TEST_F(AdsManagerTest, NoRewardedAdvertAnswersFalseAtOnce) {
    network.SetReady(AdFormat::Rewarded, false);
    EXPECT_FALSE(ads->IsRewardBasedVideo());
    // With nothing to show, the answer comes during the call itself and the watched count does not
    // move.
    EXPECT_FALSE(AskRewarded());
    ASSERT_EQ(answers, std::vector<bool>{false});
    g.Step(5);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(g.facade->dataManager()->GetRewardedsNb(), 0);
}

TEST_F(AdsManagerTest, RewardedOutcomesComeOnceOnALaterFrameAndFreezeTheGameMeanwhile) {
    struct Case {
        const char* name;
        bool watched;
    } cases[] = {{"closed early", false}, {"watched to the end", true}};
    // A running boost: the game must come back at its speed, not at 1.
    Vornik::TimeManager::Set(Vornik::TimeScaler{10, Vornik::TimeScaler::Type::Multiplicative, 2});
    g.Step();
    // A speed of 2 makes it visible whether closing an advert restores the earlier scale or just
    // sets 1.
    ASSERT_FLOAT_EQ(g.world->time.timeScale, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        answerFrames.clear();
        network.SetReady(AdFormat::Rewarded, true);
        ASSERT_TRUE(ads->IsRewardBasedVideo());
        ASSERT_TRUE(AskRewarded());
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(ads->IsInterstitialOrRewardedVisible());
        EXPECT_FALSE(ads->IsRewardBasedVideo()) << "no second advert over the first";
        g.Step(30);
        EXPECT_EQ(g.world->time.timeScale, 0) << "frozen while on screen";
        // Frames go on while game time stands still: ten more steps must not move it.
        const double gameTime = g.world->time.time;
        g.Step(10);
        EXPECT_EQ(g.world->time.time, gameTime);
        if (c.watched)
            network.Finish();
        else
            network.CloseEarly();
        g.Step(2);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.watched);
        EXPECT_GT(answerFrames[0], askedAt);
        EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
        EXPECT_FLOAT_EQ(g.world->time.timeScale, 2) << "back at the boosted speed";
        // Leaves time for a second, unwanted answer to turn up before the count is checked again.
        g.Step(30);
        EXPECT_EQ(answers.size(), 1u);
    }
    // Both adverts count, including the one closed early, although only the other earned its
    // reward.
    EXPECT_EQ(g.facade->dataManager()->GetRewardedsNb(), 2);
    EXPECT_EQ(g.Events("analytics", "rewarded_show"), 2);
    // The attribution event is looked for only after that service is ready.
    g.UntilAttributionReady();
    EXPECT_EQ(g.Events("attribution", "2_rewardeds_watched"), 1);
}

TEST_F(AdsManagerTest, InterstitialPacing) {
    network.SetReady(AdFormat::Interstitial, true);
    // An advert is ready at this point, so the refusal comes from the pacing rule alone.
    EXPECT_FALSE(AskInterstitial()) << "the first chance after start is passed over";
    EXPECT_TRUE(AskInterstitial()) << "the next one shows";
    const float interval = g.facade->vnConfig.InterstitialInterval;
    // Keeps the shorter wait used below, interval − 1, above one second.
    ASSERT_GT(interval, 2);
    EXPECT_NEAR(ads->interstitialPause(), interval, 0.05f) << "set when it closed, a frame ago";

    // Made ready again before the next chance, so that a refusal can only be due to the pause.
    network.SetReady(AdFormat::Interstitial, true);
    EXPECT_FALSE(AskInterstitial()) << "too soon";
    // The pause runs on game time: frozen, it does not move.
    Vornik::TimeManager::SetPaused(true);
    // More than the whole interval goes by while the game is paused, and the next chance is still
    // refused.
    g.StepSeconds(interval + 1);
    Vornik::TimeManager::SetPaused(false);
    EXPECT_FALSE(AskInterstitial()) << "still too soon in game time";
    EXPECT_TRUE(AskInterstitial(true)) << "forced past the pause";

    network.SetReady(AdFormat::Interstitial, true);
    // The forced advert started a new pause. One second short of the interval is refused; 1.1
    // seconds more takes it past the end.
    g.StepSeconds(interval - 1);
    EXPECT_FALSE(AskInterstitial());
    g.StepSeconds(1.1f);
    EXPECT_TRUE(AskInterstitial());
    // Three were shown: the second chance, the forced one and the last. Refused chances are not
    // counted.
    EXPECT_EQ(g.facade->dataManager()->GetInterstitialsNb(), 3);
}

TEST_F(AdsManagerTest, NoInterstitialOverTheRateBoxOrWithoutOne) {
    ASSERT_FALSE(AskInterstitial());  // uses up the first chance
    network.SetReady(AdFormat::Interstitial, false);
    EXPECT_FALSE(AskInterstitial());
    network.SetReady(AdFormat::Interstitial, true);
    // No advert has been shown in this test, so no pause is running and the open rate box is what
    // blocks this one.
    ASSERT_TRUE(g.world->Service<engine::Platform>().rateDialog().Show([](bool) {}));
    EXPECT_FALSE(AskInterstitial());
}

TEST_F(AdsManagerTest, ADelayedInterstitialShowsTheLoaderAndStillAnswersOnceIfTheComponentGoesAway) {
    engine::GameObject* loader = ads->loader.Get();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->activeSelf());
    // Called directly rather than through AskInterstitial, so that the continuation count stays at
    // zero for the checks below.
    ads->ShowInterstitial([] {});  // first chance
    network.SetReady(AdFormat::Interstitial, true);

    // True here means the request was accepted: the loader covers the 0.5 s wait and the network
    // shows nothing until it is over.
    ASSERT_TRUE(ads->ShowInterstitial([this] { ++continued; }, 0.5f, false));
    EXPECT_TRUE(loader->activeSelf());
    EXPECT_FALSE(network.IsShowing());
    g.StepSeconds(0.6f);
    EXPECT_TRUE(network.IsShowing());
    network.Finish();
    g.Step(2);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(loader->activeSelf());

    // Hidden during the wait: the advert will not come, the caller still hears back once.
    network.SetReady(AdFormat::Interstitial, true);
    // Forced, because the advert that has just closed started the pause between interstitials.
    ASSERT_TRUE(ads->ShowInterstitial([this] { ++continued; }, 0.5f, true));
    // Deactivation ends the wait and runs the continuation within this call. The second stepped
    // afterwards goes past the delay, to show that neither an advert nor another call follows.
    ads->gameObject()->SetActive(false);
    EXPECT_EQ(continued, 2);
    g.StepSeconds(1);
    EXPECT_EQ(continued, 2);
    EXPECT_FALSE(network.IsShowing());
}

TEST_F(AdsManagerTest, MusicPausesDuringAnAdvertAndStaysOffWhenThePlayerSwitchedItOff) {
    g.Step();
    ASSERT_TRUE(audio().IsMusicPlaying());
    network.SetReady(AdFormat::Rewarded, true);
    ASSERT_TRUE(AskRewarded());
    EXPECT_TRUE(audio().IsMusicPaused());
    network.Finish();
    g.Step(2);
    EXPECT_TRUE(audio().IsMusicPlaying());

    // Flips the saved music setting, which the next call applies to the player. Music is therefore
    // already off when the advert opens, and closing it must leave it so.
    g.facade->dataManager()->ToggleSoundMusic();
    g.facade->soundManager()->CheckStartStopMusic();
    network.SetReady(AdFormat::Rewarded, true);
    ASSERT_TRUE(AskRewarded());
    network.CloseEarly();
    g.Step(2);
    EXPECT_TRUE(audio().IsMusicPaused()) << "an advert never turns switched-off music back on";
}

TEST_F(AdsManagerTest, PrivacyChoiceIsStored) {
    ads->DisplayGDPR();
    ASSERT_TRUE(network.IsConsentShowing());
    // Refuses both uses; the stored choices are read after two steps, which give the answer time
    // to arrive.
    network.AnswerConsent({.personalisedAds = false, .analytics = false});
    g.Step(2);
    EXPECT_FALSE(g.facade->dataManager()->GetGdprAds());
    EXPECT_FALSE(g.facade->dataManager()->GetGdprAnalytics());
    // Without analytics consent nothing reaches the analytics back end.
    const int before = g.Events("analytics", "game_start");
    // The count is compared across this call only, so events logged before the refusal do not
    // matter.
    g.facade->OnGameStarted(1);
    EXPECT_EQ(g.Events("analytics", "game_start"), before);
}

}  // namespace
