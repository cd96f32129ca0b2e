/*
 * Checks that local notifications live in the preferences store and survive listing, delivery,
 * cancelling and damage. The fixture opens a store in a temporary folder and freezes the clock at
 * a known time, from which Make counts the firing times. Tests then move that clock or edit the
 * stored text and ask the service again what is scheduled.
 */
#include "engine/platform/StoredNotifications.h"

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class StoredNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Service<Prefs>().Open((dir.Path() / "save.db").string()).Ok());
        world.clock().Freeze();
        ASSERT_TRUE(Clock::ParseIso("2026-12-24T10:00:00Z", now));
        world.clock().SetNow(now);
    }
    // Times are minutes from the frozen start, turned into milliseconds: 30 gives now + 1,800,000.
    // A repeat of 0 means it fires once.
    LocalNotification Make(const std::string& title, int64_t inMinutes, int repeat = 0) {
        LocalNotification n;
        n.title = title;
        n.message = title + " message";
        n.fireUtcMs = now + inMinutes * 60'000;
        n.repeatMinutes = repeat;
        return n;
    }

    // Declared before world so that it is destroyed after it: the open store's file lies in this
    // folder.
    testsupport::TempDir dir;
    World world;
    StoredNotifications& notifications = world.Service<StoredNotifications>();
    int64_t now = 0;
};

TEST_F(StoredNotificationsTest, ScheduledNotificationsAreKeptInTheStoreAndListed) {
    notifications.RegisterChannel(
        {.id = "default", .name = "Default", .description = "Generic notifications"});
    const int a = notifications.Schedule(Make("Daily", 23 * 60, 1440));
    const int b = notifications.Schedule(Make("Soon", 30));
    EXPECT_NE(a, b);

    // Read back from the raw store, as the listing tool does.
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> listed;
    std::string error;
    ASSERT_TRUE(StoredNotifications::Read(world.Service<Prefs>().store(), channels, listed, error)) << error;
    ASSERT_EQ(channels.size(), 1u);
    // The channel was registered without an importance, so 3 is the default that was stored with
    // it.
    EXPECT_EQ(channels[0].importance, 3);
    ASSERT_EQ(listed.size(), 2u);
    // Read returns records in the order they were scheduled, so the daily one, 23 hours away,
    // comes first. Describe orders by firing time instead, which puts the one due in 30 minutes on
    // its first line.
    EXPECT_EQ(listed[0].repeatMinutes, 1440);

    const auto lines = StoredNotifications::Describe(listed, now);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("2026-12-24T10:30:00Z  once  [default]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("every 1440 min"), std::string::npos) << lines[1];
}

TEST_F(StoredNotificationsTest, DeliveredOneShotsDropAndRepeatsMoveOn) {
    notifications.Schedule(Make("Once", 10));
    notifications.Schedule(Make("Hourly", 10, 60));
    // Advance takes seconds, so this is three hours.
    world.clock().Advance(3 * 3600);
    const auto left = notifications.Scheduled();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].title, "Hourly");
    // The repeats fall at 10, 70, 130 and 190 minutes. At 180 minutes the first three have passed,
    // and 190 is 10 + 3 * 60.
    EXPECT_EQ(left[0].NextFireMs(world.clock().NowMs()), now + (10 + 3 * 60) * 60'000);
}

TEST_F(StoredNotificationsTest, CancelByKeyAndCancelAll) {
    LocalNotification keyed = Make("Keyed", 5);
    keyed.key = "energy_full";
    notifications.Schedule(keyed);
    notifications.Schedule(Make("Other", 5));
    notifications.Cancel("energy_full");
    ASSERT_EQ(notifications.Scheduled().size(), 1u);
    notifications.CancelAll();
    EXPECT_TRUE(notifications.Scheduled().empty());
}

TEST_F(StoredNotificationsTest, ADamagedRecordIsPutAsideNotLost) {
    auto& store = world.Service<Prefs>().store();
    // JSON cut off in the middle of a value, as a record that cannot be parsed.
    store.SetString(StoredNotifications::kStoreKey, "{\"scheduled\":[{\"title\":");
    EXPECT_TRUE(notifications.Scheduled().empty());
    EXPECT_EQ(store.GetString(StoredNotifications::kDamagedKey), "{\"scheduled\":[{\"title\":");
    notifications.Schedule(Make("Fresh", 5));
    EXPECT_EQ(notifications.Scheduled().size(), 1u);
    // Scheduling writes a new record under the usual key and must leave the text put aside
    // untouched.
    EXPECT_EQ(store.GetString(StoredNotifications::kDamagedKey), "{\"scheduled\":[{\"title\":");
}

}  // namespace
