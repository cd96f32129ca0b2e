/*
 * Reads the running fight for the driver: AddFightState copies hero, map, session and player
 * figures into a reply, and FightUntilHolds tests one stop condition against the same objects.
 * Both start from the game's static registry rather than from the world they are given, so a
 * missing player, game or map is met with a null check.
 */
#include "app/DriverFight.h"

#include "app/Driver.h"
#include "engine/core/World.h"
#include "game/combat/Character.h"
#include "game/combat/Zombie.h"
#include "game/flow/Game.h"
#include "game/level/CharacterMovement.h"
#include "game/level/Map.h"
#include "game/level/MapStep.h"
#include "game/progression/Player.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

namespace vornikapp {

using Vornik::VnBehaviour;

namespace {

Vornik::Character* Hero() {
    Vornik::Player* p = VnBehaviour::PLAYER.Get();
    return p ? p->character.Get() : nullptr;
}

Vornik::Map* CurrentMap() {
    Vornik::Game* g = VnBehaviour::GAME.Get();
    return g ? g->map() : nullptr;
}

Vornik::MapStep* HeroStep() {
    Vornik::Character* h = Hero();
    Vornik::CharacterMovement* m = h ? h->characterMovement() : nullptr;
    return m ? m->nextStep() : nullptr;
}

// Fractions, strings and negatives are refused with badRequest. Large numbers are clamped before
// the cast, so 3000000000 becomes 2147483647 instead of wrapping to a negative that would hold at
// once.
int NonNegativeInt(const std::string& key, const nlohmann::json& value) {
    if (!value.is_number_integer() || value.get<long long>() < 0)
        throw DriverError{"badRequest", "\"until." + key + "\" must be a whole number of at least 0"};
    return static_cast<int>(std::min<long long>(value.get<long long>(), INT32_MAX));
}

}  // namespace

void AddFightState(engine::World& world, nlohmann::json& reply) {
    (void)world;
    if (Vornik::Character* h = Hero()) {
        // The name table is indexed by the state's number, so its order must match the enum.
        reply["hero"] = {{"hp", h->hp},
                         {"hpMax", h->hpMax()},
                         {"state", Vornik::kCharacterStateNames[static_cast<int>(h->state())]},
                         {"dead", h->isDead()}};
    }
    if (Vornik::Map* m = CurrentMap()) {
        int place = 0;
        Vornik::MapStep* current = HeroStep();
        const auto& steps = m->listMapSteps();
        // Stored one-based so that 0 can mean no step: a match at index 2 reports 3.
        for (size_t i = 0; i < steps.size(); ++i)
            if (current && steps[i].Get() == current) place = static_cast<int>(i) + 1;
        reply["step"] = place;
        reply["stepsCleared"] = m->currentNbOfStepsCleared();
        reply["stepsToClear"] = m->nbStepToClear();
        reply["enemiesRemaining"] = m->nbEnemiesRemaining();
        int alive = 0;
        if (current)
            for (const auto& z : current->ListZombies())
                if (z && !z->IsDead()) ++alive;
        reply["zombiesAlive"] = alive;
    }
    if (Vornik::Game* g = VnBehaviour::GAME.Get()) reply["kills"] = g->zombiesKilled;
    if (Vornik::Player* p = VnBehaviour::PLAYER.Get()) {
        const Vornik::BigNumber& c = p->Coins();
        reply["coins"] = {{"value", c.value}, {"exponent", c.exponent}};
        reply["coinsText"] = p->GetCoinsFormated();
        reply["gems"] = p->Gems();
        reply["disks"] = p->Disks();
    }
}

bool FightUntilHolds(engine::World& world, const std::string& key, const nlohmann::json& value, bool& holds) {
    (void)world;
    if (key == "kills") {
        const int n = NonNegativeInt(key, value);
        Vornik::Game* g = VnBehaviour::GAME.Get();
        // Without a game this stays false, even for n = 0.
        holds = g && g->zombiesKilled >= n;
        return true;
    }
    if (key == "stepsCleared") {
        const int n = NonNegativeInt(key, value);
        Vornik::Map* m = CurrentMap();
        holds = m && m->currentNbOfStepsCleared() >= n;
        return true;
    }
    if (key == "heroDead") {
        if (!value.is_boolean()) throw DriverError{"badRequest", "\"until.heroDead\" must be true or false"};
        Vornik::Character* h = Hero();
        // A hero must exist for either answer, so waiting for false does not succeed just because
        // the hero is missing.
        holds = h && h->isDead() == value.get<bool>();
        return true;
    }
    // An unknown key leaves `holds` untouched; the caller must look at the result first.
    return false;
}

}  // namespace vornikapp
