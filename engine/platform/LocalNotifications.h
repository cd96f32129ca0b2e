#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A notification channel as phones group them (the player can mute a channel).
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default importance
    bool showBadge = true;
    bool enableVibration = true;
    bool enableLights = false;
    bool canBypassDnd = false;
};

// One scheduled local notification.
struct LocalNotification {
    int id = 0;       // given by Schedule
    std::string key;  // the game's own name for it; may be empty
    std::string title;
    std::string message;
    std::string channel = "default";
    std::string smallIcon;
    std::string largeIcon;
    int64_t fireUtcMs = 0;  // first delivery
    int repeatMinutes = 0;  // 0: once
    int badgeNumber = -1;   // -1: no badge
    std::string color;      // accent colour name, "" for the platform's
    bool alert = false;
    bool sound = false;
    bool showInForeground = false;
    std::string category;
    std::string thread;

    // The first delivery at or after `nowMs`; -1 for a one-shot already delivered.
    int64_t NextFireMs(int64_t nowMs) const;
};

// The phone's local notifications.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Returns the id given to it.
    virtual int Schedule(const LocalNotification& notification) = 0;
    // Cancels every scheduled notification with that key.
    virtual void Cancel(const std::string& key) = 0;
    virtual void CancelAll() = 0;
    // Those still to be delivered, in scheduling order.
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;
};

}  // namespace engine
