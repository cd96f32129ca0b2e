#include "app/DriverState.h"

#include "app/Driver.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

namespace vornikapp {

void AddGameState(engine::World& world, nlohmann::json& reply) {
    reply["timeScale"] = world.time.timeScale;
    reply["frame"] = world.time.frameCount;
}

bool UntilHolds(engine::World& world, const nlohmann::json& until) {
    (void)world;
    if (!until.is_object() || until.empty()) throw DriverError{"badRequest", "\"until\" must be an object such as {\"state\":\"Win\"}"};
    for (auto it = until.begin(); it != until.end(); ++it)
        throw DriverError{"badRequest", "unknown \"until\" condition \"" + it.key() + "\""};
    return false;
}

}  // namespace vornikapp
