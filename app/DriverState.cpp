/*
 * Reports the game's state to the driver as JSON and tests conditions against it. Both functions
 * look up the game's global objects at the time of the call, so they also work while those are
 * absent. Figures and conditions beyond the core ones are delegated to the subsystem helpers,
 * which fill the same reply or judge the condition by its key.
 */
#include "app/DriverState.h"

#include "app/Driver.h"
#include "app/DriverFight.h"
#include "app/DriverFlow.h"
#include "app/DriverMerge.h"
#include "app/DriverServices.h"
#include "engine/core/World.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/framework/VnBehaviour.h"

#include <nlohmann/json.hpp>

namespace vornikapp {

using Vornik::VnBehaviour;

void AddGameState(engine::World& world, nlohmann::json& reply) {
    reply["timeScale"] = world.time.timeScale;
    reply["frame"] = world.time.frameCount;
    // Without a game or data manager their keys are left out of the reply rather than set to null.
    if (Vornik::Game* g = VnBehaviour::GAME.Get()) {
        reply["state"] = Vornik::Game::StateName(g->state());
        reply["loop"] = g->GameLoop();
    }
    if (Vornik::DataManager* d = VnBehaviour::DATAMANAGER.Get()) {
        reply["level"] = d->GetLevel();
        reply["mapLevel"] = d->GetMapLevel();
    }
    AddFightState(world, reply);
    AddFlowState(world, reply);
    AddServiceState(world, reply);
    AddMergeState(world, reply);
}

bool UntilHolds(engine::World& world, const nlohmann::json& until) {
    if (!until.is_object() || until.empty())
        throw DriverError{"badRequest", "\"until\" must be an object such as {\"state\":\"Win\"}"};
    // Conditions are joined by "and". The loop does not stop at the first one that fails, so a
    // misspelt key after it still throws.
    bool all = true;
    for (auto it = until.begin(); it != until.end(); ++it) {
        if (it.key() == "state") {
            if (!it->is_string()) throw DriverError{"badRequest", "\"until.state\" must be a state name"};
            const std::string wanted = it->get<std::string>();
            // Checked before the game is looked up: a misspelt state is an error at once, not a
            // condition that can never hold.
            bool known = false;
            for (auto s : {Vornik::Game::States::None, Vornik::Game::States::Home, Vornik::Game::States::Playing,
                           Vornik::Game::States::Lose, Vornik::Game::States::Win})
                known |= wanted == Vornik::Game::StateName(s);
            if (!known) throw DriverError{"badRequest", "unknown state \"" + wanted + "\""};
            Vornik::Game* g = VnBehaviour::GAME.Get();
            all &= g && wanted == Vornik::Game::StateName(g->state());
        } else {
            bool holds = false;
            if (!FightUntilHolds(world, it.key(), it.value(), holds))
                throw DriverError{"badRequest", "unknown \"until\" condition \"" + it.key() + "\""};
            all &= holds;
        }
    }
    return all;
}

}  // namespace vornikapp
