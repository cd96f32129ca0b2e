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
// earned, and the store tool's edits would be overwritten by the game's memory. The lock is an
// advisory lock on the folder itself (it cannot be deleted and made anew while it holds the save, as
// a lock file can) and on "vornik.lock" (which also names the holder's process), so the system drops
// it however the holder ends (quit, crash, kill -9) and nothing stale can shut the player out.
class DataDirLock {
public:
    DataDirLock() = default;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    // Creates the folder when needed. False, with `error` set, when another process holds it (the
    // message names its process when known) or the folder or lock file cannot be made.
    bool Acquire(const std::string& dataDir, std::string& error);
    void Release();
    bool held() const { return _fd >= 0; }

private:
    int _fd = -1;
    int _dirFd = -1;
};

}  // namespace engine
