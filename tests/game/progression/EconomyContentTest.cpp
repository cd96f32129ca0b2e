// The shipped economy keeps a player climbing: zombie hit points and damage grow by a fixed amount
// per level, and so do the damage and life the rows give per row level, so the rows can keep pace
// only if a level's coins keep buying as many row levels. Row prices grow geometrically per row
// level and a kill's coins per level; when the prices grow faster, each level buys fewer row levels
// than the last and the player ends up held by one level for good (it happened past level 100).
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/combat/Zombie.h"
#include "game/progression/UpDamage.h"
#include "game/progression/UpLifePoints.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace Vornik;

namespace {

// The shipped content, not the test content.
std::string ShippedContentDir() {
    return (std::filesystem::path(testsupport::TestContentDir()) / ".." / ".." / "content").string();
}

engine::GameObject* Build(testsupport::GameScene& scene, const std::string& path) {
    std::vector<std::string> errors;
    engine::GameObject* o = engine::Templates::Instantiate(*scene.world, path, nullptr, &errors);
    EXPECT_NE(o, nullptr) << path << ": " << (errors.empty() ? "" : errors[0]);
    return o;
}

TEST(EconomyContentTest, AKillsCoinsGrowPerLevelAtLeastAsFastAsTheDamageAndLifePrices) {
    testsupport::GameScene scene;
    scene.world->SetContentRoot(ShippedContentDir());
    engine::GameObject* panel = Build(scene, "UI/Panels/Stats");
    ASSERT_NE(panel, nullptr);
    const std::vector<UpDamage*> damage = panel->GetComponentsInChildren<UpDamage>(true);
    const std::vector<UpLifePoints*> life = panel->GetComponentsInChildren<UpLifePoints>(true);
    ASSERT_EQ(damage.size(), 1u);
    ASSERT_EQ(life.size(), 1u);
    const double steepest = std::max(damage[0]->priceMultiplier, life[0]->priceMultiplier);

    // The kinds the levels are made of; the challenges pay by their own level.
    int kinds = 0;
    for (const auto& e : std::filesystem::directory_iterator(ShippedContentDir() + "/Zombies")) {
        if (e.path().extension() != ".json") continue;
        const std::string path = "Zombies/" + e.path().stem().string();
        engine::GameObject* o = Build(scene, path);
        ASSERT_NE(o, nullptr);
        const Zombie* z = o->GetComponent<Zombie>();
        ASSERT_NE(z, nullptr) << path;
        // The rows' multipliers are floats: compare at their precision.
        EXPECT_GE(static_cast<float>(z->multiplicator), static_cast<float>(steepest))
            << path << ": its coins fall behind the damage and life rows' prices level after level";
        ++kinds;
    }
    EXPECT_GT(kinds, 0);
}

}  // namespace
