#pragma once
#include <string>

namespace engine {

// The folder for the save store and logs: `flagValue` when given (the --data option), else
// $XDG_DATA_HOME/vornik, else $HOME/.local/share/vornik. With neither variable usable it falls back to
// "vornik-data" in the working folder rather than failing. A relative $XDG_DATA_HOME is ignored, as the
// XDG rules ask.
std::string ResolveDataDir(const std::string& flagValue);

// The save store's file inside a data folder.
std::string StorePath(const std::string& dataDir);

// One running game per data folder: two games on one save would each write over what the other
// earned. The lock is an advisory file lock, so the system drops it however the holder ends
// (quit, crash, kill -9) and no stale lock file can shut the player out.
class DataDirLock {
public:
    DataDirLock() = default;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    // Creates the folder when needed. False, with `error` set, when another process holds it or
    // the lock file cannot be made.
    bool Acquire(const std::string& dataDir, std::string& error);
    void Release();
    bool held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace engine
