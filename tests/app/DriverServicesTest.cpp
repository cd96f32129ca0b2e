/*
 * Checks the driver's commands for the game's services by sending JSON lines to a running session
 * and reading the replies. The fixture starts a whole program, and a test may also act on that
 * program's simulated ad network directly, as the game would. The last test needs no session: it
 * builds a world with only the services facade in it and reads the state that AddServiceState
 * reports.
 */
#include "app/DriverServices.h"

#include "app/Driver.h"
#include "app/Program.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/store/DataDir.h"
#include "engine/store/Prefs.h"
#include "game/framework/RegisterFramework.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"
#include "support/DriverSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

class DriverServicesTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test talks to a session that did
    // not start.
    void SetUp() override { ASSERT_TRUE(session.started()); }
    json Ask(const std::string& line) { return session.Ask(line); }
    engine::SimulatedAdNetwork& network() { return program->world().Service<engine::SimulatedAdNetwork>(); }

    // Must stay declared before the program pointer: members are initialised in this order, and
    // the pointer is taken from the session.
    testsupport::DriverSession session{5};
    vornikapp::Program* program = &session.program();
};

TEST_F(DriverServicesTest, AdsSetsTheNetworkAndActsOnTheAdvertOnScreen) {
    // Without a format the setting covers both kinds of advert, which is why the interstitial is
    // still unfilled after the next request names only the rewarded one.
    json r = Ask(R"({"cmd":"ads","ready":false})");
    ASSERT_TRUE(r["ok"].get<bool>()) << r;
    EXPECT_NE(r["ads"]["rewarded"]["state"], "ready");
    EXPECT_EQ(r["ads"]["rewarded"]["fill"], false);
    EXPECT_EQ(r["ads"]["showing"], false);

    r = Ask(R"({"cmd":"ads","ready":true,"format":"rewarded"})");
    EXPECT_EQ(r["ads"]["rewarded"]["state"], "ready");
    EXPECT_EQ(r["ads"]["interstitial"]["fill"], false) << "only the format named";

    // Collects each closing report, so comparing it with a single true shows that the callback ran
    // exactly once and with the reward earned.
    std::vector<bool> earned;
    ASSERT_TRUE(
        network().Show(engine::AdFormat::Rewarded, {.onClicked = {}, .onClosed = [&](bool e) { earned.push_back(e); }}));
    r = Ask(R"({"cmd":"ads"})");
    EXPECT_EQ(r["ads"]["showing"], true);
    EXPECT_EQ(r["ads"]["format"], "rewarded");
    EXPECT_GT(r["ads"]["remaining"].get<double>(), 0);
    // Other requests are still answered while an advert covers the screen.
    EXPECT_EQ(Ask(R"({"cmd":"state"})")["ok"], true);

    r = Ask(R"({"cmd":"ads","action":"finish"})");
    EXPECT_EQ(r["ads"]["showing"], false);
    // The callback's result is read only after another 0.1 s, so it may arrive on a later frame
    // than the reply to "finish".
    Ask(R"({"cmd":"advance","seconds":0.1})");
    EXPECT_EQ(earned, std::vector<bool>{true});

    // The request is well formed, but no advert is left to close, so the code is notAvailable and
    // not badRequest.
    r = Ask(R"({"cmd":"ads","action":"close"})");
    EXPECT_EQ(r["code"], "notAvailable");
}

TEST_F(DriverServicesTest, BadServiceRequestsAreAnswered) {
    // The two codes tell different failures apart: badRequest for a wrong type or an unknown
    // value, notAvailable for a valid request, such as consent or rate here, that cannot be
    // carried out at this moment.
    struct Case {
        const char* line;
        const char* code;
    } cases[] = {
        {R"({"cmd":"ads","ready":"yes"})", "badRequest"},
        {R"({"cmd":"ads","ready":true,"format":"banner"})", "badRequest"},
        {R"({"cmd":"ads","action":"skip"})", "badRequest"},
        {R"({"cmd":"consent","ads":true,"analytics":true})", "notAvailable"},
        {R"({"cmd":"rate","rated":true})", "notAvailable"},
        {R"({"cmd":"network","online":1})", "badRequest"},
        {R"({"cmd":"events","last":-2})", "badRequest"},
    };
    for (const auto& c : cases) {
        json r = Ask(c.line);
        EXPECT_FALSE(r["ok"].get<bool>()) << c.line;
        EXPECT_EQ(r["code"], c.code) << c.line;
    }
}

TEST_F(DriverServicesTest, NetworkHapticsEventsAndNotificationsAreReported) {
    // Without "online" the command only reports the connection; with it, the reply already shows
    // the new state.
    EXPECT_EQ(Ask(R"({"cmd":"network"})")["online"], true);
    EXPECT_EQ(Ask(R"({"cmd":"network","online":false})")["online"], false);
    EXPECT_EQ(Ask(R"({"cmd":"haptics"})")["haptics"]["total"], 0);
    EXPECT_TRUE(Ask(R"({"cmd":"notifications"})")["notifications"].is_array());
    EXPECT_TRUE(Ask(R"({"cmd":"events","last":5})")["events"].is_array());
}

TEST(DriverServicesStateTest, StateCarriesTheSettingsAndWhetherAnAdvertShows) {
    testsupport::TempDir dir;
    engine::World world;
    // The store, the content root and the registered types must be in place before the facade is
    // created, because waking it loads its configuration and uses the store.
    world.Service<engine::Prefs>().Open(engine::StorePath(dir.Str()));
    world.SetContentRoot(VORNIK_DEFAULT_CONTENT_DIR);
    Vornik::RegisterGame(world.registry());
    ASSERT_NE(engine::Templates::Instantiate(world, "Services/VnManager", nullptr), nullptr);
    // Switches only the music, so the expected settings also show that sound and vibration keep
    // their value of true.
    Vornik::Toolbelt::VnManager::instance.Get()->dataManager()->ToggleSoundMusic();
    json reply;
    vornikapp::AddServiceState(world, reply);
    EXPECT_EQ(reply["adShowing"], false);
    EXPECT_EQ(reply["settings"],
              (json{{"sound", true}, {"music", false}, {"vibration", true}, {"language", "en"}}));
}

}  // namespace
