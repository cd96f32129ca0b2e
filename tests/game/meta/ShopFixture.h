#pragma once
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/collection/BBuySkin.h"
#include "game/combat/Character.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/meta/DailyDeals.h"
#include "game/meta/ItemShop.h"
#include "game/meta/MenuShop.h"
#include "game/progression/Player.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <string>

namespace shoptest {

// The menu scene with a hero, a small shop (three deal slots, the skins Plain, Knight and an
// unknown Ghost) and reward pools of named weapons and allies (tests/content/Scenes/Shop). The
// wall clock stands at `kNow` unless a test moves it before Load().
class ShopFixture : public ::testing::Test {
protected:
    static int64_t Utc(const char* iso) {
        int64_t ms = 0;
        EXPECT_TRUE(engine::Clock::ParseIso(iso, ms)) << iso;
        return ms;
    }
    static constexpr const char* kNow = "2026-12-23T10:00:00Z";

    void SetUp() override { SetClock(kNow); }
    void SetClock(const char* iso) { scene.world->clock().SetNow(Utc(iso)); }

    // Builds the scene and runs its first frame.
    void Load() {
        ASSERT_TRUE(scene.Load("Scenes/Shop"));
        game = Vornik::VnBehaviour::GAME.Get();
        data = Vornik::VnBehaviour::DATAMANAGER.Get();
        player = Vornik::VnBehaviour::PLAYER.Get();
        ASSERT_TRUE(game && data && player);
        shop = scene.world->Find("Canvas/menuShop")->GetComponent<Vornik::MenuShop>();
        deals = scene.world->Find("Canvas/menuShop/menuItems")->GetComponent<Vornik::DailyDeals>();
        ASSERT_TRUE(shop && deals);
        scene.Step();
    }
    Vornik::ItemShop* Slot(int i) const { return deals->dailyDeals[static_cast<size_t>(i)].Get(); }
    Vornik::BBuySkin* Skin(const std::string& id) const {
        return scene.world->Find("Canvas/menuShop/menuSkins/" + id)->GetComponent<Vornik::BBuySkin>();
    }
    Vornik::Character* Hero() const { return player->character.Get(); }
    // The offered reward template's name ("Early" for "Shop/Early"), empty when none.
    std::string Offered(int i) const { return Slot(i)->itemReward().ObjectName(); }

    static int ErrorsSince(int64_t since) { return testsupport::ErrorsSince(since); }

    testsupport::GameScene scene;
    Vornik::Game* game = nullptr;
    Vornik::DataManager* data = nullptr;
    Vornik::Player* player = nullptr;
    Vornik::MenuShop* shop = nullptr;
    Vornik::DailyDeals* deals = nullptr;
};

}  // namespace shoptest
