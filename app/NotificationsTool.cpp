/*
 * Prints the notifications kept in the save store without starting the game. It resolves the data
 * folder, opens the store there, reads the record and writes one line per described entry. Each
 * stage that fails ends the run with a message on the error stream and code 1, so the output
 * stream carries nothing but the listing.
 */
#include "app/NotificationsTool.h"

#include "engine/core/Clock.h"
#include "engine/platform/StoredNotifications.h"
#include "engine/store/DataDir.h"
#include "engine/store/KvStore.h"

#include <filesystem>
#include <ostream>

namespace vornikapp {

int ListNotifications(const std::string& dataDirFlag, std::ostream& out, std::ostream& err) {
    const std::string path = engine::StorePath(engine::ResolveDataDir(dataDirFlag));
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as no store instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        err << "vornik: no save store at " << path << "\n";
        return 1;
    }
    engine::KvStore store;
    const engine::OpenResult opened = store.Open(path);
    if (!opened.Ok()) {
        err << "vornik: cannot open the save store: " << opened.message << "\n";
        return 1;
    }
    std::vector<engine::NotificationChannel> channels;
    std::vector<engine::LocalNotification> notifications;
    std::string error;
    if (!engine::StoredNotifications::Read(store, channels, notifications, error)) {
        err << "vornik: the scheduled notifications record is damaged: " << error << "\n";
        return 1;
    }
    engine::Clock clock;
    for (const std::string& line : engine::StoredNotifications::Describe(notifications, clock.NowMs()))
        out << line << "\n";
    return 0;
}

}  // namespace vornikapp
