#pragma once
#include "engine/platform/LocalNotifications.h"
#include "game/services/BaseManager.h"

#include <cstdint>
#include <string>

namespace Vornik::Toolbelt {

// Local notifications. When it wakes it registers the channel "default" and schedules the
// configuration's NotificationsAuto afresh: what earlier launches scheduled is cancelled first, so
// the same reminders do not pile up launch after launch. Titles and messages that are text ids are
// sent in the player's language.
class PushNotificationManager : public BaseManager {
public:
    static constexpr const char* kChannel = "default";
    static constexpr int kMinutesPerDay = 1440;

    // Delivered `minutes` from now; when `repeats`, again every `minutes`. Returns the scheduled id,
    // or 0 (logged) for a delay below one minute.
    int SendNotification(const std::string& key, const std::string& title, const std::string& message,
                         int minutes, bool oAlert, bool oSound, bool oBadge, int numberBadge, bool repeats,
                         bool showInForeground = false, const std::string& category = "",
                         const std::string& threadIosOnly = "");
    // Delivered every day at `hour`:00 UTC, the first time today if that hour is still to come,
    // else tomorrow. `minutes` is not used (kept for callers that pass it). Returns the id, or 0
    // (logged) for an hour outside 0..23.
    int SendDailyNotification(const std::string& key, const std::string& title, const std::string& message,
                              int minutes, bool oAlert, bool oSound, bool oBadge, int numberBadge, int hour,
                              bool showInForeground = false, const std::string& category = "",
                              const std::string& threadIosOnly = "");
    // Cancels the scheduled notifications with that key.
    void DeleteNotification(const std::string& key);
    // The permission status as the platform reports it; the stand-in has none to report.
    std::string GetStatus() const { return ""; }

    // The first delivery of a daily notification at `hour` UTC, seen from `nowMs`.
    static int64_t NextDailyFireMs(int64_t nowMs, int hour);

    void Wake() override;

private:
    std::string Localise(const std::string& text) const;
    // What a one-off and a daily notification have in common; the caller sets the time and icon.
    engine::LocalNotification Make(const std::string& key, const std::string& title, const std::string& message,
                                   bool oAlert, bool oSound, bool oBadge, int numberBadge, bool showInForeground,
                                   const std::string& category, const std::string& threadIosOnly) const;
};

}  // namespace Vornik::Toolbelt
