/*
 * Checks how maps, skins, item settings and JSON files are found and cached by the resources
 * manager. The saved map level in the data manager picks the map, so both managers sit on one
 * object and tests steer the choice by writing that level. A separate catalogue test fills the
 * skin and item lists by hand before its managers become active.
 */
#include "game/framework/ResourcesManager.h"

#include "engine/core/GameObject.h"
#include "game/framework/DataManager.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

using namespace Vornik;

namespace {

struct MapFile {
    std::string name;
    void Fields(engine::FieldVisitor& v) { v("name", name); }
};

class ResourcesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* managers = scene.world->CreateObject("Managers");
        data = managers->AddComponent<DataManager>();
        resources = managers->AddComponent<ResourcesManager>();
    }
    testsupport::GameScene scene;
    DataManager* data = nullptr;
    ResourcesManager* resources = nullptr;
};

TEST_F(ResourcesManagerTest, MapsByLevelWithResetOfAnOutOfRangeSave) {
    EXPECT_EQ(resources->numberMaps, 10);
    // Levels count from 1 and map files from 0, so level 4 gives Map3.
    data->SetInt(DataManager::MAPLEVEL, 4);
    EXPECT_EQ(resources->GetMap().path, "Maps/Map3");
    EXPECT_EQ(resources->mapLast.path, "Maps/Map3");
    data->SetInt(DataManager::MAPLEVEL, 11);  // an old save from a bigger map set
    EXPECT_EQ(resources->GetMap().path, "Maps/Map0");
    // The reset is also written back to the save, not just applied to the returned map.
    EXPECT_EQ(data->GetMapLevel(), 1);
}

TEST_F(ResourcesManagerTest, CacheLoadsEachTemplateOnceAndWrapsNumbers) {
    // With ten maps, 12 wraps to 2, so all three calls ask for the same template and it is loaded
    // once.
    resources->_GetMap(2);
    resources->_GetMap(12);
    EXPECT_EQ(resources->_GetMap(12).path, "Maps/Map2");
    EXPECT_EQ(resources->mapLoads(), 1);
}

TEST_F(ResourcesManagerTest, ForcedChallengeMapWinsAndLeavesMapLast) {
    data->SetInt(DataManager::MAPLEVEL, 2);
    resources->GetMap();
    resources->forceMapChallenge = engine::TemplateRef{"Maps/Challenge"};
    EXPECT_EQ(resources->GetMap().path, "Maps/Challenge");
    // Level 2 had chosen Map1 before the challenge was forced, and that choice is still
    // remembered.
    EXPECT_EQ(resources->mapLast.path, "Maps/Map1");
}

TEST_F(ResourcesManagerTest, IteratorsDictionariesAndJson) {
    // Counting starts at Map8 and ends after Map9, since there is no Map10.
    EXPECT_EQ(resources->LoadIterator("Maps/Map", 8).size(), 2u);
    auto dict = resources->LoadDictionary("Maps");
    // Ten numbered maps plus the challenge map, each keyed by its name without the folder.
    EXPECT_EQ(dict.size(), 11u);
    EXPECT_EQ(dict["Challenge"].path, "Maps/Challenge");
    // A missing file gives an empty optional, so callers must check before using the value.
    EXPECT_FALSE(resources->LoadJson<MapFile>("Nope/Nothing").has_value());
    auto map = resources->LoadJson<MapFile>("Maps/Map4");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->name, "Map4");
}

}  // namespace

#include "game/collection/SkinInfos.h"

namespace {

TEST(ResourcesCatalogueTest, SkinsByNameAndItemKindsByGuid) {
    testsupport::GameScene scene;
    engine::GameObject* managers = scene.world->CreateObject("Managers");
    // The object stays inactive until the lists below are filled, so that the managers find them
    // complete when they are activated.
    managers->SetActive(false);
    auto* data = managers->AddComponent<DataManager>();
    auto* resources = managers->AddComponent<ResourcesManager>();
    resources->playerSkins = {engine::TemplateRef{"Skins/Ninja"}};
    resources->items = {engine::TemplateRef{"Items/Sword1"}, engine::TemplateRef{"Items/Sword2"}};
    managers->SetActive(true);

    ASSERT_EQ(resources->itemKindCount(), 2u);
    ASSERT_NE(resources->GetItemSettings("sword-2"), nullptr);
    EXPECT_EQ(resources->GetItemSettings("sword-2")->price, 8);
    EXPECT_EQ(resources->GetItemSettings("nope"), nullptr);

    EXPECT_EQ(data->GetTemplateSkinSaved(), nullptr);  // nothing equipped: no lookup
    SkinInfos* ninja = resources->GetSkinInfos("Ninja");
    ASSERT_NE(ninja, nullptr);
    EXPECT_EQ(ninja->visualName, "Shadow");
    ASSERT_EQ(ninja->listModifiers.size(), 1u);
    // The same pointer comes back, so a caller may compare skins by address.
    EXPECT_EQ(resources->GetSkinInfos("Ninja"), ninja);  // built once
    EXPECT_EQ(resources->GetSkinInfos("Pirate"), nullptr);
    data->SetEquippedSkin("Ninja");
    EXPECT_EQ(data->GetTemplateSkinSaved(), ninja->gameObject());
    // A name without a matching skin gives null rather than the skin equipped before.
    data->SetEquippedSkin("Pirate");
    EXPECT_EQ(data->GetTemplateSkinSaved(), nullptr);
}

}  // namespace
