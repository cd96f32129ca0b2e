#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/collection/ItemReward.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/MenuLose.h"
#include "game/flow/MenuWin.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/progression/Player.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flowtest {

// The menu scene of tests/content/Scenes/Menus: the managers, a small HUD with the seven tabs, the
// end-of-level menus and reward pools whose templates are named after their pool.
class MenusFixture : public ::testing::Test {
protected:
    using States = Vornik::Game::States;

    void SetUp() override {
        ASSERT_TRUE(scene.Load("Scenes/Menus"));
        game = Vornik::VnBehaviour::GAME.Get();
        data = Vornik::VnBehaviour::DATAMANAGER.Get();
        resources = Vornik::VnBehaviour::RESOURCESMANAGER.Get();
        ASSERT_TRUE(game && data && resources);
        hud = game->menuGame.Get();
        win = game->menuWin.Get();
        lose = game->menuLose.Get();
        ASSERT_TRUE(hud && win && lose);
    }

    // The first frame: Home, then Playing on the map of the stored map level.
    void Begin() {
        scene.Step();
        ASSERT_EQ(game->state(), States::Playing);
    }

    // A player who has had the tutorial rewards already, at `level` once the coming win is counted.
    void Veteran(int levelAfterWin) {
        data->SetBool(Vornik::MenuWin::FIRST_WEAPON, true);
        data->SetBool(Vornik::MenuWin::FIRST_ALLY, true);
        data->SetInt(Vornik::DataManager::LEVEL, levelAfterWin - 1);
    }

    // Every reward on its way, in creation order within each layer.
    std::vector<std::string> Rewards() const {
        std::vector<std::string> names;
        for (Vornik::ItemReward* r :
             scene.world->Find("Canvas")->GetComponentsInChildren<Vornik::ItemReward>())
            names.push_back(engine::Templates::CleanName(r->gameObject()->name()));
        return names;
    }

    static int ErrorsSince(int64_t since) { return testsupport::ErrorsSince(since); }

    testsupport::GameScene scene;
    Vornik::Game* game = nullptr;
    Vornik::DataManager* data = nullptr;
    Vornik::ResourcesManager* resources = nullptr;
    Vornik::MenuGame* hud = nullptr;
    Vornik::MenuWin* win = nullptr;
    Vornik::MenuLose* lose = nullptr;
};

}  // namespace flowtest
