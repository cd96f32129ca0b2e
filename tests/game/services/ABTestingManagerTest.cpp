/*
 * Checks how a player is assigned to a test sample and how the no-connection overlay follows the
 * network. The draw and the forced-sample rule are tried first as plain functions of their
 * arguments. A services world then shows that a stored sample outlives a restart on the same
 * directory.
 */
#include "game/services/ABTestingManager.h"

#include "engine/platform/SimulatedConnectivity.h"
#include "game/services/DevelopmentBuild.h"
#include "game/services/NoInternetManager.h"
#include "game/services/ServicesWorld.h"
#include "game/services/VnDataManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Vornik::Toolbelt;
using servicestest::ServicesWorld;
using servicestest::Utc;

namespace {

TEST(ABTestingManagerTest, SharesAreLaidEndToEnd) {
    // Shares are percentages laid over a roll from 0 to 1: the first sample covers 0 up to 0.25,
    // the second 0.25 up to 0.75, and the rest gives no sample. An upper edge belongs to the next
    // range.
    const std::vector<VnConfig::ABSample> samples{{"long-biomes", 25}, {"fast-coins", 50}};
    struct Case {
        float roll;
        const char* sample;
    } cases[] = {{0, "long-biomes"},    {0.2499f, "long-biomes"},
                 {0.25f, "fast-coins"}, {0.74f, "fast-coins"},
                 {0.75f, ""},           {0.9999f, ""}};
    for (const Case& c : cases) EXPECT_EQ(ABTestingManager::Draw(samples, c.roll), c.sample) << c.roll;
    EXPECT_EQ(ABTestingManager::Draw({}, 0), "");
}

TEST(ABTestingManagerTest, TheForcedSampleCountsOnlyInDevelopmentBuilds) {
    // The forced sample applies only if the build flag is true and the forced name is not empty;
    // otherwise the player's own sample stands.
    EXPECT_EQ(ABTestingManager::Effective("", "long-biomes", true), "long-biomes");
    EXPECT_EQ(ABTestingManager::Effective("a", "long-biomes", false), "a");
    EXPECT_EQ(ABTestingManager::Effective("a", "", true), "a");
}

TEST(ABTestingManagerTest, TheSampleIsDrawnOnceAndKept) {
    testsupport::TempDir dir;
    std::optional<ServicesWorld> g;
    g.emplace(dir.Str(), Utc("2026-12-24T10:00:00Z"));
    ABTestingManager* ab = g->facade->abTestingManager();
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->GetPlayerSample(), "") << "the shipped configuration runs no test";
    EXPECT_FALSE(ab->IsPlayerSample("long-biomes"));
    g->facade->vnConfig.ABForcedSample = "long-biomes";
    // Compared with the build constant so that the test holds in both kinds of build.
    EXPECT_EQ(ab->IsPlayerSample("long-biomes"), kDevelopmentBuild);

    // A player already in a sample stays in it, whatever the configuration says later.
    g->facade->dataManager()->SetString(VnDataManager::AB_SAMPLE, "fast-coins");
    g.reset();
    // Opens the same directory a day later, so the sample can only come from what the first world
    // saved.
    g.emplace(dir.Str(), Utc("2026-12-25T10:00:00Z"));
    EXPECT_EQ(g->facade->abTestingManager()->GetPlayerSample(), "fast-coins");
}

TEST(NoInternetManagerTest, TheOverlayFollowsTheNetwork) {
    testsupport::TempDir dir;
    ServicesWorld g(dir.Str(), Utc("2026-12-24T10:00:00Z"));
    NoInternetManager* n = g.facade->noInternetManager();
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->IsShowing()) << "hidden when it wakes";
    n->CheckInternet();
    EXPECT_FALSE(n->IsShowing());
    // The overlay is read after an explicit CheckInternet in each state, so the test does not
    // depend on when the manager checks by itself.
    g.world->Service<engine::SimulatedConnectivity>().SetOnline(false);
    n->CheckInternet();
    EXPECT_TRUE(n->IsShowing());
    g.world->Service<engine::SimulatedConnectivity>().SetOnline(true);
    n->CheckInternet();
    EXPECT_FALSE(n->IsShowing());
}

}  // namespace
