#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace vornikapp {

// Every template, the scene, and the content the engine's modules read themselves (animator
// controllers and clips...). Returns the number of files checked; `errors` gets one line per error.
int CheckAllContent(engine::World& world, std::vector<std::string>& errors);

}  // namespace vornikapp
