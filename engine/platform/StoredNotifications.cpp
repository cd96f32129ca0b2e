/*
 * Keeps channels and scheduled notifications as one JSON text record in the key-value store.
 * Nothing is cached between calls: each change loads the whole record into a State, edits it and
 * saves it whole, so ids carry on from the stored nextId. Loading takes the record entire or not
 * at all, and moves an unreadable one aside before starting empty. NextFireMs alone decides
 * whether a notification is over, so saving, listing and describing agree on it.
 */
#include "engine/platform/StoredNotifications.h"

#include "engine/core/Clock.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/store/KvStore.h"
#include "engine/store/Prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace engine {

using nlohmann::json;

namespace {

// The 64-bit type matters: multiplied by an int, it makes the period 64-bit. In plain int the
// product would overflow from 35792 minutes, about 25 days.
constexpr int64_t kMsPerMinute = 60'000;

json ToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", c.importance},
            {"showBadge", c.showBadge},
            {"enableVibration", c.enableVibration},
            {"enableLights", c.enableLights},
            {"canBypassDnd", c.canBypassDnd}};
}

// The time is written twice, but FromJson reads only fireUtcMs back. fireUtc is there for a person
// reading the record, and editing it changes nothing.
json ToJson(const LocalNotification& n) {
    return {{"id", n.id},
            {"key", n.key},
            {"title", n.title},
            {"message", n.message},
            {"channel", n.channel},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireUtc", Clock::FormatIso(n.fireUtcMs)},
            {"fireUtcMs", n.fireUtcMs},
            {"repeatMinutes", n.repeatMinutes},
            {"badgeNumber", n.badgeNumber},
            {"color", n.color},
            {"alert", n.alert},
            {"sound", n.sound},
            {"showInForeground", n.showInForeground},
            {"category", n.category},
            {"thread", n.thread}};
}

// A whole-number member, brought into the field's range: an edited id or count at the int's end
// must not wrap. A member that is not a number throws, as json::value() does for the others.
template <typename I>
I Whole(const json& j, const char* key, I fallback) {
    // A missing member gives the fallback, and so does a j that is not an object; a null member is
    // present and therefore throws below.
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw std::runtime_error(std::string("'") + key + "' is not a number");
    // The JSON library stores non-negative integers as unsigned, so these are compared exactly and
    // do not pass through double. For an int field, 3000000000 becomes 2147483647.
    if (it->is_number_unsigned()) {
        const uint64_t u = it->template get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<I>::max()) ? std::numeric_limits<I>::max()
                                                                        : static_cast<I>(u);
    }
    return SaturatingCast<I>(it->template get<double>());
}

// json::value() throws on a member of the wrong type, which is what a damaged record should do.
void FromJson(const json& j, NotificationChannel& c) {
    // The field's current value is the fallback throughout, so a record lacking a member keeps the
    // struct's own default.
    c.id = j.value("id", c.id);
    c.name = j.value("name", c.name);
    c.description = j.value("description", c.description);
    c.importance = Whole(j, "importance", c.importance);
    c.showBadge = j.value("showBadge", c.showBadge);
    c.enableVibration = j.value("enableVibration", c.enableVibration);
    c.enableLights = j.value("enableLights", c.enableLights);
    c.canBypassDnd = j.value("canBypassDnd", c.canBypassDnd);
}

void FromJson(const json& j, LocalNotification& n) {
    // An entry that is not an object gets past this line with its default id, then throws at the
    // first json::value() below.
    n.id = Whole(j, "id", n.id);
    n.key = j.value("key", n.key);
    n.title = j.value("title", n.title);
    n.message = j.value("message", n.message);
    n.channel = j.value("channel", n.channel);
    n.smallIcon = j.value("smallIcon", n.smallIcon);
    n.largeIcon = j.value("largeIcon", n.largeIcon);
    // The one member without a default: a made-up time would either fire wrongly or count as long
    // past.
    if (!j.contains("fireUtcMs")) throw std::runtime_error("a notification without 'fireUtcMs'");
    // A time outside the clock's years would overflow the repeat arithmetic.
    n.fireUtcMs = std::clamp(Whole<int64_t>(j, "fireUtcMs", 0), Clock::kEarliestMs, Clock::kLatestMs);
    n.repeatMinutes = Whole(j, "repeatMinutes", n.repeatMinutes);
    n.badgeNumber = Whole(j, "badgeNumber", n.badgeNumber);
    n.color = j.value("color", n.color);
    n.alert = j.value("alert", n.alert);
    n.sound = j.value("sound", n.sound);
    n.showInForeground = j.value("showInForeground", n.showInForeground);
    n.category = j.value("category", n.category);
    n.thread = j.value("thread", n.thread);
}

// All or nothing: one bad entry rejects the whole record. Entries are built in local vectors and
// moved out only after the last step that can throw, so on failure the caller's lists and nextId
// are as they were.
bool Parse(const std::string& text, std::vector<NotificationChannel>& channels,
           std::vector<LocalNotification>& notifications, int& nextId, std::string& error) {
    json j;
    if (!ParseJson(text, j, &error)) return false;
    try {
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        std::vector<NotificationChannel> cs;
        std::vector<LocalNotification> ns;
        for (const json& c : j.value("channels", json::array())) FromJson(c, cs.emplace_back());
        for (const json& n : j.value("scheduled", json::array())) FromJson(n, ns.emplace_back());
        nextId = Whole(j, "nextId", 1);
        channels = std::move(cs);
        notifications = std::move(ns);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace

// The first delivery at or after nowMs, or -1 for a one-shot whose time has passed. A time equal
// to nowMs still counts as to come.
int64_t LocalNotification::NextFireMs(int64_t nowMs) const {
    if (fireUtcMs >= nowMs) return fireUtcMs;
    if (repeatMinutes <= 0) return -1;
    const int64_t period = repeatMinutes * kMsPerMinute;
    // Rounds up to whole periods. With a start of 0, a repeat of 1 minute and now at 150000,
    // (150000 + 59999) / 60000 = 3 gives 180000; with now at exactly 120000 it gives 2, so 120000
    // itself.
    const int64_t periods = (nowMs - fireUtcMs + period - 1) / period;
    return fireUtcMs + periods * period;
}

KvStore& StoredNotifications::Store() const {
    return _world.Service<Prefs>().store();
}

// Unlike Load, this leaves a damaged record where it is, and it returns passed one-shots too. The
// lists are cleared first so that an absent record cannot leave the caller's old entries in them.
bool StoredNotifications::Read(const KvStore& store, std::vector<NotificationChannel>& channels,
                               std::vector<LocalNotification>& notifications, std::string& error) {
    channels.clear();
    notifications.clear();
    if (!store.HasKey(kStoreKey)) return true;
    int nextId = 1;
    if (store.Kind(kStoreKey) != ValueKind::String) {
        error = std::string(kStoreKey) + " is not a text record";
        return false;
    }
    return Parse(store.GetString(kStoreKey), channels, notifications, nextId, error);
}

// Const, yet it can write to the store: a damaged record is moved aside here, even when the caller
// only wanted to list.
StoredNotifications::State StoredNotifications::Load() const {
    State s;
    KvStore& store = Store();
    if (!store.HasKey(kStoreKey)) return s;
    std::string error;
    // Fetched ahead of the checks because the damaged path below needs the text as well.
    const std::string text = store.GetString(kStoreKey);
    if (store.Kind(kStoreKey) == ValueKind::String &&
        Parse(text, s.channels, s.notifications, s.nextId, error))
        return s;
    // Parse is skipped for a record of another kind, which leaves the error empty.
    if (error.empty()) error = "not a text record";
    // Keep the damaged text where a person can look at it; the next write starts a fresh record.
    std::string aside = kDamagedKey;
    // The first damaged copy keeps the plain key; a later one gets the time in milliseconds
    // appended and so does not replace it.
    if (store.HasKey(aside)) aside += "_" + std::to_string(_world.clock().NowMs());
    // Copy first, delete second, so the text is under at least one key throughout. Without the
    // delete, each later Load would find the same record, copy it again and log again.
    store.SetString(aside, text);
    store.DeleteKey(kStoreKey);
    Log::Error(
        "the scheduled notifications record {} is damaged ({}); it was copied to {} and the schedule "
        "starts empty",
        kStoreKey, error, aside);
    return State{};
}

// Prunes the caller's State in place before writing. Repeating notifications stay, with their
// original start time: the next delivery is computed from it when asked for, not stored.
void StoredNotifications::Save(State& s) {
    const int64_t now = _world.clock().NowMs();
    std::erase_if(s.notifications, [&](const LocalNotification& n) { return n.NextFireMs(now) < 0; });
    json j = {{"nextId", s.nextId}, {"channels", json::array()}, {"scheduled", json::array()}};
    for (const auto& c : s.channels) j["channels"].push_back(ToJson(c));
    for (const auto& n : s.notifications) j["scheduled"].push_back(ToJson(n));
    // Compact output on one line. The replace handler swaps invalid UTF-8 in a title or message
    // for the replacement character; the default handler would throw and nothing would be saved.
    Store().SetString(kStoreKey, j.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Channel ids stay unique: registering a known id overwrites that channel in its place in the
// list.
void StoredNotifications::RegisterChannel(const NotificationChannel& channel) {
    State s = Load();
    auto it = std::find_if(s.channels.begin(), s.channels.end(), [&](auto& c) { return c.id == channel.id; });
    if (it != s.channels.end())
        *it = channel;
    else
        s.channels.push_back(channel);
    Save(s);
}

// The caller's id is ignored in favour of the stored counter. Keys are not checked for duplicates,
// so two notifications may share one and Cancel removes both.
int StoredNotifications::Schedule(const LocalNotification& notification) {
    State s = Load();
    LocalNotification n = notification;
    n.id = s.nextId;
    // Stays at the largest int instead of wrapping to a negative id.
    s.nextId = SaturatingAdd(s.nextId, 1);
    // Only a warning: the notification is stored all the same.
    if (std::none_of(s.channels.begin(), s.channels.end(), [&](auto& c) { return c.id == n.channel; }))
        Log::Warn("[Notifications] '{}' is scheduled on channel '{}', which is not registered", n.title,
                  n.channel);
    s.notifications.push_back(n);
    Save(s);
    Log::Info("[Notifications] #{} '{}' at {}{}", n.id, n.title, Clock::FormatIso(n.fireUtcMs),
              n.repeatMinutes > 0 ? fmt::format(", every {} min", n.repeatMinutes) : std::string());
    return n.id;
}

// Removes every notification with this key; an empty key matches those scheduled without one.
void StoredNotifications::Cancel(const std::string& key) {
    State s = Load();
    std::erase_if(s.notifications, [&](const LocalNotification& n) { return n.key == key; });
    Save(s);
}

// Channels and nextId survive, so new notifications do not reuse the ids of the cleared ones.
void StoredNotifications::CancelAll() {
    State s = Load();
    s.notifications.clear();
    Save(s);
}

// Applies the same filter as Save but to its own copy; passed one-shots stay in the record until
// something is saved.
std::vector<LocalNotification> StoredNotifications::Scheduled() const {
    State s = Load();
    const int64_t now = _world.clock().NowMs();
    std::erase_if(s.notifications, [&](const LocalNotification& n) { return n.NextFireMs(now) < 0; });
    return s.notifications;
}

std::vector<NotificationChannel> StoredNotifications::Channels() const {
    return Load().channels;
}

std::vector<std::string> StoredNotifications::Describe(const std::vector<LocalNotification>& notifications,
                                                       int64_t nowMs) {
    // The pointers refer to the caller's vector, which must not change while they are in use.
    std::vector<std::pair<int64_t, const LocalNotification*>> coming;
    for (const auto& n : notifications)
        if (const int64_t next = n.NextFireMs(nowMs); next >= 0) coming.emplace_back(next, &n);
    // Stable, so notifications due at the same moment keep their stored order.
    std::stable_sort(coming.begin(), coming.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (const auto& [next, n] : coming) {
        std::string repeat = n->repeatMinutes > 0 ? fmt::format("every {} min", n->repeatMinutes) : "once";
        lines.push_back(fmt::format("{}  {}  [{}] #{}{}  {} — {}", Clock::FormatIso(next), repeat, n->channel,
                                    n->id, n->key.empty() ? "" : " key=" + n->key, n->title, n->message));
    }
    return lines;
}

}  // namespace engine
