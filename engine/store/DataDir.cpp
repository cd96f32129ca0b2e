#include "engine/store/DataDir.h"

#include <cstdlib>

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

}  // namespace engine
