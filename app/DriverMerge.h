#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
}

namespace vornikapp {

// The merge board's part of the "state" reply: the energy pool, the selection and every piece with
// its cell and screen rect (so a tool can drag one onto another).
void AddMergeState(engine::World& world, nlohmann::json& reply);

}  // namespace vornikapp
