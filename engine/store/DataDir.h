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

}  // namespace engine
