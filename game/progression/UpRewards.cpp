#include "game/progression/UpRewards.h"

#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"

#include <string>

namespace Vornik {

void UpRewards::Fields(engine::FieldVisitor& v) {
    UpStats::Fields(v);
}

void UpRewards::Start() {
    UpdateInfo();
}

void UpRewards::Upgrade() {
    DataManager* d = dataManager();
    // The extra reward is part of what the level bought.
    DataManager::Transaction t(d);
    UpStats::Upgrade();
    if (!d) return;
    d->AddToInt(Player::REWARD_NB, 1);
    // The win menu is drawing rewards from the current count: the extra one waits for the next win.
    const Game* g = game();
    if (Player* p = player(); p && !(g && g->state() == Game::States::Win))
        p->rewardsNb = d->GetIntInRange(Player::REWARD_NB, 0, 0, INT32_MAX);
    UpdateInfo();
}

void UpRewards::UpdateInfo() {
    if (const Player* p = player()) SetStatsText(std::to_string(p->rewardsNb));
}

}  // namespace Vornik
