#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/combat/Character.h"
#include "game/combat/Zombie.h"
#include "game/combat/ZombieAttack.h"
#include "game/combat/ZombieMovement.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/level/CharacterMovement.h"
#include "game/level/Map.h"
#include "game/level/MapChunk.h"
#include "game/level/MapStep.h"
#include "game/progression/Player.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fighttest {

// The fight scene of the test content (managers, the hero with its fist, two ally places) playing
// one of the test maps under Fight/.
class FightTest : public ::testing::Test {
protected:
    // Builds the scene and plays `map` until its first frame has run (steps listed, ground built).
    void Play(const std::string& map, int level = 1) {
        ASSERT_TRUE(scene.Load("Scenes/Fight"));
        if (level != 1) data()->SetInt(Vornik::DataManager::LEVEL, level);
        Vornik::VnBehaviour::RESOURCESMANAGER.Get()->forceMapChallenge = engine::TemplateRef{map};
        scene.Step(2);
        ASSERT_NE(map_(), nullptr);
    }
    Vornik::Game* game() const { return Vornik::VnBehaviour::GAME.Get(); }
    Vornik::DataManager* data() const { return Vornik::VnBehaviour::DATAMANAGER.Get(); }
    Vornik::Player* player() const { return Vornik::VnBehaviour::PLAYER.Get(); }
    Vornik::Map* map_() const { return game() ? game()->map() : nullptr; }
    Vornik::Character* hero() const { return player()->character.Get(); }
    Vornik::MapStep* Step(const std::string& name) const {
        engine::GameObject* o = map_()->gameObject()->Find("Path/" + name);
        return o ? o->GetComponent<Vornik::MapStep>() : nullptr;
    }
    std::vector<Vornik::Zombie*> ZombiesOf(const std::string& step) const {
        std::vector<Vornik::Zombie*> out;
        if (Vornik::MapStep* s = Step(step))
            for (auto& z : s->ListZombies())
                if (z) out.push_back(z.Get());
        return out;
    }
    // Steps until `done` holds or `seconds` of frames have run; whether it held.
    template <typename F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            scene.Step();
        }
        return done();
    }
    void KillAll(const std::string& step) {
        for (Vornik::Zombie* z : ZombiesOf(step)) z->TakeDamages(1e9f);
    }

    testsupport::GameScene scene;
};

}  // namespace fighttest
