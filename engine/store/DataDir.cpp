/*
 * Picks the folder that holds the save and keeps a second process out of it. The path comes from
 * the flag, then the environment, then a relative fallback. Acquire creates that folder, locks it
 * and then a file inside it, and keeps both descriptors open, since the locks last only as long as
 * they do. Release, also run by the destructor, gives them up.
 */
#include "engine/store/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {
namespace {

// An unset variable and an empty one both come back as "", so callers need only test empty().
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string ResolveDataDir(const std::string& flagValue) {
    if (!flagValue.empty()) return flagValue;
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/vornik";
    std::string home = Env("HOME");
    if (!home.empty()) return home + "/.local/share/vornik";
    return "vornik-data";
}

std::string StorePath(const std::string& dataDir) {
    return dataDir + "/save.db";
}

DataDirLock::~DataDirLock() {
    Release();
}

bool DataDirLock::Acquire(const std::string& dataDir, std::string& error) {
    // flock belongs to the open descriptor, not the process: without this, a second Acquire on the
    // same folder would find its own lock and report busy.
    Release();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot create the data folder " + dataDir + ": " + ec.message();
        return false;
    }
    const std::string path = dataDir + "/vornik.lock";
    const auto busy = [&] {
        // The holder wrote its process id; a reader that finds none still gets the message.
        std::string holder;
        if (FILE* f = std::fopen(path.c_str(), "r")) {
            char buf[32] = {};
            if (std::fgets(buf, sizeof buf, f)) holder = buf;
            std::fclose(f);
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        }
        error = "another vornik is already using the data folder " + dataDir +
                (holder.empty() ? std::string() : " (process " + holder + ")") +
                "; quit it first: two programs on one save would undo each other's changes";
        return false;
    };
    // The folder first: it stands whatever happens to the files in it. A system that cannot lock a
    // folder still has the lock file.
    _dirFd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_dirFd >= 0 && ::flock(_dirFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int why = errno;
        ::close(_dirFd);
        _dirFd = -1;
        if (why == EWOULDBLOCK) return busy();
    }
    // No O_TRUNC: the file is opened before its lock is won, and truncating here would wipe the
    // holder's process id.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int why = errno;
        Release();
        error = why == EACCES || why == EROFS || why == EPERM
                    ? "the data folder " + dataDir + " cannot be written (" + std::strerror(why) + ")"
                    : "cannot create the lock file " + path + ": " + std::strerror(why);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        // Drops the folder lock taken above, so a failed Acquire holds nothing.
        Release();
        if (why == EWOULDBLOCK) return busy();
        error = "cannot lock " + path + ": " + std::strerror(why);
        return false;
    }
    // The holder's process id, for whoever wonders which game holds the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.data(), pid.size());
    }
    // Set only once the file lock is won, so held() stays false on every failure path.
    _fd = fd;
    return true;
}

void DataDirLock::Release() {
    // The -1 left in each field makes a repeated call do nothing.
    for (int* fd : {&_fd, &_dirFd}) {
        if (*fd < 0) continue;
        ::flock(*fd, LOCK_UN);
        ::close(*fd);
        *fd = -1;
    }
}

}  // namespace engine
