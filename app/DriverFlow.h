#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
}

namespace vornikapp {

// The menus' and the HUD's figures in the "state" reply: `menu` (the end-of-level or home menu on
// screen, null during play), `tab` (the open tab: index and name, null when none), `loopShown`,
// `nextLevelShown`, `doorClosed`, `shopPopUp`, `rewardsOnTheWay`, `hud` (the texts of coins, gems,
// level and profile level, and the progress bar's fill) and `tabs` (name, locked, open, badge).
void AddFlowState(engine::World& world, nlohmann::json& reply);

}  // namespace vornikapp
