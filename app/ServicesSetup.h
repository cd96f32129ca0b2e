#pragma once
#include <string>

namespace engine {
class World;
}

namespace vornikapp {

// Points the platform stand-ins at the program's world before the scene loads: analytics lines go
// to <dataDir>/analytics.jsonl, the network starts offline with --offline, and the sound device
// opens (silent headless).
void SetUpServices(engine::World& world, const std::string& dataDir, bool offline, bool headless);

}  // namespace vornikapp
