/*
 * Schedules local notifications, either after a delay in minutes or daily at a UTC hour. Waking
 * registers the channel, clears what was scheduled and schedules the configured automatic ones
 * again. Both send methods check their timing, build the common part through Make, add icon, time
 * and repeat, and return what the platform's Schedule gives, or 0 when refused.
 */
#include "game/services/PushNotificationManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Platform.h"
#include "game/services/I18nManager.h"
#include "game/services/ToolbeltLog.h"
#include "game/services/VnManager.h"

namespace Vornik::Toolbelt {

namespace {
constexpr int64_t kMsPerHour = 3'600'000;
constexpr int64_t kMsPerDay = 24 * kMsPerHour;
constexpr const char* kBadgeColour = "red";

// Division that rounds down rather than towards zero, so times before the epoch fall in the right
// day: for -1 ms, plain division gives day 0, but the remainder and differing signs make it -1.
// `b` must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

// Takes today's UTC midnight plus the hour, and moves on a day if that is not later than now. At
// 10:30, hour 12 fires in 90 minutes, while hour 9 fires tomorrow, 22.5 hours away. An exact match
// also waits a day, so the result lies in the future for hours 0 to 23.
int64_t PushNotificationManager::NextDailyFireMs(int64_t nowMs, int hour) {
    int64_t fire = FloorDiv(nowMs, kMsPerDay) * kMsPerDay + hour * kMsPerHour;
    if (fire <= nowMs) fire += kMsPerDay;
    return fire;
}

void PushNotificationManager::Wake() {
    BaseManager::Wake();
    engine::LocalNotifications& n = world().Service<engine::Platform>().notifications();
    n.RegisterChannel({.id = kChannel,
                       .name = "Default",
                       .description = "Generic notifications",
                       .importance = 3,
                       .showBadge = true,
                       .enableVibration = true,
                       .enableLights = false,
                       .canBypassDnd = false});
    // Must come before the loop below, which schedules the automatic notifications anew on each
    // wake; afterwards it would cancel them too. It also runs when there is no facade.
    n.CancelAll();
    const VnManager* m = vnManager();
    if (!m) return;
    for (const VnConfig::Notification& e : m->vnConfig.NotificationsAuto) {
        // Daily timing needs both flags. An entry marked daily that does not repeat is sent once,
        // after its delay in minutes.
        if (e.repeats && e.isDaily)
            SendDailyNotification("", e.title, e.message, e.minutes, false, false, e.optionBadge,
                                  e.numberBadge, e.utcHourTime);
        else
            SendNotification("", e.title, e.message, e.minutes, false, false, e.optionBadge, e.numberBadge,
                             e.repeats);
    }
}

std::string PushNotificationManager::Localise(const std::string& text) const {
    VnManager* m = vnManager();
    I18nManager* i18n = m ? m->i18nManager() : nullptr;
    // Text that is no known id passes through as written, so callers may give ids or plain words.
    // The lookup happens at scheduling, so a pending notification keeps the language of that
    // moment.
    return i18n && i18n->HasString(text) ? i18n->GetString(text) : text;
}

engine::LocalNotification PushNotificationManager::Make(const std::string& key, const std::string& title,
                                                        const std::string& message, bool oAlert, bool oSound,
                                                        bool oBadge, int numberBadge, bool showInForeground,
                                                        const std::string& category,
                                                        const std::string& threadIosOnly) const {
    engine::LocalNotification n;
    n.key = key;
    n.title = Localise(title);
    n.message = Localise(message);
    n.channel = kChannel;
    n.smallIcon = "small_icon";
    n.alert = oAlert;
    n.sound = oSound;
    n.showInForeground = showInForeground;
    n.category = category;
    n.thread = threadIosOnly;
    // Without the badge option, `numberBadge` is ignored and the notification keeps its default
    // number and colour.
    if (oBadge) {
        n.badgeNumber = numberBadge;
        n.color = kBadgeColour;
    }
    return n;
}

int PushNotificationManager::SendNotification(const std::string& key, const std::string& title,
                                              const std::string& message, int minutes, bool oAlert,
                                              bool oSound, bool oBadge, int numberBadge, bool repeats,
                                              bool showInForeground, const std::string& category,
                                              const std::string& threadIosOnly) {
    // Refused before anything is built or scheduled; the returned 0 tells the caller so.
    if (minutes < 1) {
        engine::Log::Error("[Toolbelt] notification '{}' needs a delay of one minute or more (got {})", title,
                           minutes);
        return 0;
    }
    engine::LocalNotification n = Make(key, title, message, oAlert, oSound, oBadge, numberBadge,
                                       showInForeground, category, threadIosOnly);
    n.largeIcon = "icon";
    // The product is computed in 64 bits because 32 would overflow beyond 35,791 minutes, just
    // under 25 days.
    n.fireUtcMs = world().clock().NowMs() + int64_t{minutes} * 60'000;
    // The first delay doubles as the interval: 120 with `repeats` fires in two hours and then
    // every two hours. 0 means a single firing.
    n.repeatMinutes = repeats ? minutes : 0;
    ToolbeltLog("PushNotification : " + n.title);
    return world().Service<engine::Platform>().notifications().Schedule(n);
}

int PushNotificationManager::SendDailyNotification(const std::string& key, const std::string& title,
                                                   const std::string& message, int minutes, bool oAlert,
                                                   bool oSound, bool oBadge, int numberBadge, int hour,
                                                   bool showInForeground, const std::string& category,
                                                   const std::string& threadIosOnly) {
    (void)minutes;
    // NextDailyFireMs uses the hour as given, so the range has to be enforced here.
    if (hour < 0 || hour > 23) {
        engine::Log::Error("[Toolbelt] daily notification '{}' needs an hour within 0..23 (got {})", title,
                           hour);
        return 0;
    }
    engine::LocalNotification n = Make(key, title, message, oAlert, oSound, oBadge, numberBadge,
                                       showInForeground, category, threadIosOnly);
    n.largeIcon = "large_icon";
    n.fireUtcMs = NextDailyFireMs(world().clock().NowMs(), hour);
    // The interval is fixed at one day, whatever `minutes` was passed.
    n.repeatMinutes = kMinutesPerDay;
    ToolbeltLog("PushNotification : daily " + n.title);
    return world().Service<engine::Platform>().notifications().Schedule(n);
}

void PushNotificationManager::DeleteNotification(const std::string& key) {
    if (key.empty()) return;  // an empty key would name every automatic notification
    world().Service<engine::Platform>().notifications().Cancel(key);
}

}  // namespace Vornik::Toolbelt
