#pragma once
#include "engine/core/World.h"
#include "engine/platform/LocalNotifications.h"

#include <string>
#include <vector>

namespace engine {

class KvStore;

// Stand-in for the phone's notification scheduler: channels and scheduled notifications are kept as
// one JSON record in the save store under the raw key kStoreKey, so they outlive the process as on
// a phone and `vornik notifications` can list them. Nothing is ever shown: a desktop has no tray.
// One-shot notifications whose time has passed count as delivered and are dropped on the next write.
//
// A record that cannot be read is never overwritten: it is copied to kDamagedKey (with an error
// logged) and the scheduler starts empty.
class StoredNotifications : public WorldService, public LocalNotifications {
public:
    static constexpr const char* kStoreKey = "PLATFORM_NOTIFICATIONS";
    static constexpr const char* kDamagedKey = "PLATFORM_NOTIFICATIONS_DAMAGED";

    explicit StoredNotifications(World& world) : _world(world) {}

    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const LocalNotification& notification) override;
    void Cancel(const std::string& key) override;
    void CancelAll() override;
    std::vector<LocalNotification> Scheduled() const override;
    std::vector<NotificationChannel> Channels() const override;

    // Reads the record from a store without a world (the listing tool). False with `error` when
    // the record is damaged; an absent record is an empty list.
    static bool Read(const KvStore& store, std::vector<NotificationChannel>& channels,
                     std::vector<LocalNotification>& notifications, std::string& error);
    // One line per notification still to come, the next delivery first:
    // "2026-12-25T09:00:00Z  every 1440 min  [default] #3 key=...  Title — Message".
    static std::vector<std::string> Describe(const std::vector<LocalNotification>& notifications,
                                             int64_t nowMs);

private:
    struct State {
        std::vector<NotificationChannel> channels;
        std::vector<LocalNotification> notifications;
        int nextId = 1;
    };
    State Load() const;
    void Save(State& state);
    KvStore& Store() const;

    World& _world;
};

}  // namespace engine
