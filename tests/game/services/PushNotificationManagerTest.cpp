/*
 * Checks when notifications fire, what a launch schedules from the configuration, and which
 * requests are refused. Each launch is a services world with a frozen clock, so fire times can be
 * compared to the millisecond. Scheduled notifications are read back from the platform service,
 * and once straight from the store they are saved in. The launch test makes two worlds on one
 * folder, one after the other.
 */
#include "game/services/PushNotificationManager.h"

#include "engine/platform/Platform.h"
#include "engine/platform/StoredNotifications.h"
#include "game/services/ServicesWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Vornik::Toolbelt;
using servicestest::ServicesWorld;
using servicestest::Utc;

namespace {

// The result is strictly later than now: at 10:00 an hour of 17 means today, at exactly 17:00 it
// means the next day. The last case also carries over the month and the year.
TEST(PushNotificationManagerTest, DailyFireTimeIsTodayAtTheHourOrTomorrow) {
    struct Case {
        const char* now;
        int hour;
        const char* fire;
    } cases[] = {
        {"2026-12-24T10:00:00Z", 17, "2026-12-24T17:00:00Z"},
        {"2026-12-24T17:00:00Z", 17, "2026-12-25T17:00:00Z"},  // that moment has passed: tomorrow
        {"2026-12-24T23:30:00Z", 0, "2026-12-25T00:00:00Z"},
        {"2026-12-31T18:00:00Z", 9, "2027-01-01T09:00:00Z"},
    };
    // Times are compared as ISO text, so a failure shows readable dates instead of milliseconds.
    for (const Case& c : cases)
        EXPECT_EQ(engine::Clock::FormatIso(PushNotificationManager::NextDailyFireMs(Utc(c.now), c.hour)),
                  c.fire)
            << c.now;
}

TEST(PushNotificationManagerTest, StartSchedulesTheConfiguredNotificationsOnTheDefaultChannelOnce) {
    testsupport::TempDir dir;
    const int64_t now = Utc("2026-12-24T10:00:00Z");
    // Optional, so that the first world can be destroyed before the second opens the same folder.
    std::optional<ServicesWorld> g;
    g.emplace(dir.Str(), now);
    // This reference belongs to the first world and must not be used after the reset below; the
    // second launch fetches its own.
    auto& n = g->world->Service<engine::Platform>().notifications();
    const auto channels = n.Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "default");
    EXPECT_EQ(channels[0].name, "Default");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, 3);
    EXPECT_FALSE(channels[0].enableLights);

    // A copy: the facade, and its configuration, go with the world when the next launch replaces it.
    const auto autos = g->facade->vnConfig.NotificationsAuto;
    auto scheduled = n.Scheduled();
    // ASSERT, because the loop uses one index for both lists, which also fixes that notifications
    // are scheduled in the order of the configuration.
    ASSERT_EQ(scheduled.size(), autos.size());
    for (size_t i = 0; i < autos.size(); ++i) {
        const auto& s = scheduled[i];
        EXPECT_EQ(s.channel, "default");
        EXPECT_TRUE(s.key.empty());
        EXPECT_FALSE(s.alert || s.sound);
        // A badge number of -1 stands for no badge.
        EXPECT_EQ(s.badgeNumber, autos[i].optionBadge ? autos[i].numberBadge : -1);
        EXPECT_EQ(s.color, autos[i].optionBadge ? "red" : "");
        EXPECT_NE(s.title, autos[i].title) << "sent in the player's language, not as its id";
        // Both flags are needed for a daily notification. One that repeats without isDaily counts
        // in minutes from now, like a single one.
        if (autos[i].repeats && autos[i].isDaily) {
            EXPECT_EQ(s.fireUtcMs, PushNotificationManager::NextDailyFireMs(now, autos[i].utcHourTime));
            // 1440 minutes are 24 hours.
            EXPECT_EQ(s.repeatMinutes, 1440);
            EXPECT_EQ(s.largeIcon, "large_icon");
        } else {
            // The LL suffix makes the product 64 bits wide. A delay of 30 minutes gives now +
            // 1,800,000 ms.
            EXPECT_EQ(s.fireUtcMs, now + autos[i].minutes * 60'000LL);
            EXPECT_EQ(s.repeatMinutes, autos[i].repeats ? autos[i].minutes : 0);
            EXPECT_EQ(s.largeIcon, "icon");
        }
        EXPECT_EQ(s.smallIcon, "small_icon");
    }

    // The next launch replaces them instead of piling up copies.
    g.reset();
    g.emplace(dir.Str(), now + 3600'000);
    EXPECT_EQ(g->world->Service<engine::Platform>().notifications().Scheduled().size(), autos.size());
    std::vector<engine::NotificationChannel> cs;
    std::vector<engine::LocalNotification> listed;
    std::string error;
    // Reads the saved list from the store alone, without asking the running notification service.
    ASSERT_TRUE(engine::StoredNotifications::Read(g->store(), cs, listed, error));
    EXPECT_EQ(listed.size(), autos.size()) << "listable from the store";
}

TEST(PushNotificationManagerTest, BadRequestsScheduleNothing) {
    testsupport::TempDir dir;
    ServicesWorld g(dir.Str(), Utc("2026-12-24T10:00:00Z"));
    PushNotificationManager* push = g.facade->pushNotificationManager();
    ASSERT_NE(push, nullptr);
    // The launch has already scheduled the configured notifications, so the counts are compared
    // with this number and not with zero.
    const size_t before = g.world->Service<engine::Platform>().notifications().Scheduled().size();
    // Hour 24 is one past the last hour of a day. A refused request returns 0, an accepted one a
    // number above 0.
    EXPECT_EQ(push->SendDailyNotification("k", "t", "m", 0, false, false, false, 0, 24), 0);
    EXPECT_EQ(push->SendNotification("k", "t", "m", 0, false, false, false, 0, true), 0);
    EXPECT_EQ(g.world->Service<engine::Platform>().notifications().Scheduled().size(), before);
    EXPECT_GT(push->SendNotification("energy", "Energy", "Full", 30, false, false, false, 0, false), 0);
    // Deletion goes by the key given when sending, not by the returned number.
    push->DeleteNotification("energy");
    EXPECT_EQ(g.world->Service<engine::Platform>().notifications().Scheduled().size(), before);
    EXPECT_EQ(push->GetStatus(), "");
}

}  // namespace
