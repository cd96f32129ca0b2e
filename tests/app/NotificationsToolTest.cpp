/*
 * Checks the tool that lists a save folder's scheduled notifications. One test schedules a
 * notification through a world, closes that world and lets the tool read the folder; the other
 * points the tool at a folder without a store.
 */
#include "app/NotificationsTool.h"

#include "engine/core/World.h"
#include "engine/platform/StoredNotifications.h"
#include "engine/store/DataDir.h"
#include "engine/store/Prefs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(NotificationsToolTest, ListsWhatTheGameScheduledOneLineEach) {
    testsupport::TempDir dir;
    {
        // The inner block ends the world before the tool runs, so the listing can come only from
        // what was stored.
        engine::World world;
        ASSERT_TRUE(world.Service<engine::Prefs>().Open(engine::StorePath(dir.Str())).Ok());
        auto& n = world.Service<engine::StoredNotifications>();
        n.RegisterChannel({.id = "default", .name = "Default", .description = ""});
        engine::LocalNotification daily;
        daily.title = "Your hero is waiting!";
        daily.message = "Come back";
        // One hour ahead in milliseconds, so the notification is still to come. The repeat of 1440
        // minutes is one day.
        daily.fireUtcMs = world.clock().NowMs() + 3600'000;
        daily.repeatMinutes = 1440;
        n.Schedule(daily);
    }
    std::ostringstream out, err;
    EXPECT_EQ(vornikapp::ListNotifications(dir.Str(), out, err), 0) << err.str();
    // The comparison starts after the fire time, which depends on the clock at the moment of the
    // test.
    EXPECT_NE(out.str().find("every 1440 min  [default] #1  Your hero is waiting! — Come back\n"),
              std::string::npos)
        << out.str();
}

TEST(NotificationsToolTest, NoStoreIsAnErrorAndCreatesNothing) {
    testsupport::TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(vornikapp::ListNotifications(dir.Str(), out, err), 1);
    EXPECT_NE(err.str().find("no save store"), std::string::npos);
    // Opening a store could create its file, so a tool that only lists must not leave one behind.
    EXPECT_FALSE(std::filesystem::exists(engine::StorePath(dir.Str())));
}

}  // namespace
