#include "engine/store/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {
namespace {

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
    Release();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = dataDir + "/vornik.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "another vornik is already playing with the data folder " + dataDir
                                   : "cannot lock " + path + ": " + std::strerror(why);
        return false;
    }
    // The holder's process id, for whoever wonders which game holds the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.data(), pid.size());
    }
    _fd = fd;
    return true;
}

void DataDirLock::Release() {
    if (_fd < 0) return;
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
    _fd = -1;
}

}  // namespace engine
