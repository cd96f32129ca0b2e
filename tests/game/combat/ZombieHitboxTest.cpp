// Every shipped zombie can be seen by the hero: the hero's enemy ray runs one unit above the ground,
// and a kind whose hitbox stays below it is walked past, leaving its step (and the level) unwinnable.
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/level/CharacterMovement.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ZombieHitboxTest, TheHerosEnemyRayMeetsEveryZombieKind) {
    testsupport::GameScene scene;
    scene.world->SetContentRoot(VORNIK_DEFAULT_CONTENT_DIR);
    namespace fs = std::filesystem;
    const fs::path root = fs::path(VORNIK_DEFAULT_CONTENT_DIR) / "Zombies";
    int checked = 0;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".json") continue;
        const std::string path =
            "Zombies/" + fs::relative(e.path(), root).replace_extension("").generic_string();
        engine::GameObject* z = engine::Templates::Instantiate(*scene.world, path, nullptr);
        ASSERT_NE(z, nullptr) << path;
        z->SetPosition({3, 0, 0});
        const engine::Vec2 origin = engine::Vec2{0, 0} + Vornik::CharacterMovement::kRayOffset;
        EXPECT_TRUE(
            scene.world->Service<engine::Physics>().Raycast(origin, {1, 0}, 10, engine::LayerMask({"Enemy"})))
            << path << ": its hitbox is out of the hero's sight line";
        scene.world->Destroy(z);
        scene.Step();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
