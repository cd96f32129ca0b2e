/*
 * Checks which colliders take part in physics queries as objects are switched off and on,
 * destroyed, given unusable sizes or loaded from a template. The scene fixture supplies the world,
 * the physics and helpers that place named shapes. Most tests put shapes in a row along the x axis
 * and ask which one a ray from the origin meets first, so a shape that drops out reveals the next
 * one behind it.
 */
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsTestScene.h"
#include "support/TestSupport.h"

#include <cmath>
#include <limits>

using namespace engine;
using physicstest::PhysicsScene;

namespace {

using PhysicsColliderTest = PhysicsScene;

// True only if the named object is the nearest hit. A false result can mean that nothing was hit
// or that another shape stands in front.
bool Hits(Physics& physics, const char* name) {
    auto hit = physics.Raycast({0, 0}, {1, 0}, 100, kAllLayers);
    return hit && hit->gameObject->name() == name;
}

// Being active and being enabled are separate switches, and a collider is found only while both
// are on. The parent's state counts too.
TEST_F(PhysicsColliderTest, InactiveObjectsAndDisabledCollidersAreNeverHit) {
    GameObject* group = Object("Group", {0, 0, 0}, "Default");
    auto* zombie = Circle("Zombie", {5, 0, 0}, 1, "Enemy", group);
    EXPECT_TRUE(Hits(physics, "Zombie"));

    group->SetActive(false);  // the parent, not the collider's own object
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 100, kAllLayers));
    EXPECT_TRUE(physics.OverlapCircle({5, 0}, 1, kAllLayers).empty());
    EXPECT_TRUE(physics.OverlapBox({5, 0, 0}, {1, 1, 1}, kAllLayers).empty());
    group->SetActive(true);
    EXPECT_TRUE(Hits(physics, "Zombie"));

    zombie->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 100, kAllLayers));
    group->SetActive(false);
    group->SetActive(true);  // reactivating the object does not re-enable a disabled collider
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 100, kAllLayers));
    zombie->SetEnabled(true);
    EXPECT_TRUE(Hits(physics, "Zombie"));

    // An object that starts inactive: its collider never woke, and joins when it is activated.
    GameObject* later = Object("Later", {2, 0, 0}, "Default");
    later->SetActive(false);
    later->AddComponent<BoxCollider>();
    // Later stands at x 2, in front of Zombie, whose edge is at 4. Zombie being nearest therefore
    // proves that the new collider has not joined yet.
    EXPECT_TRUE(Hits(physics, "Zombie"));
    later->SetActive(true);
    EXPECT_TRUE(Hits(physics, "Later"));
}

// Destruction has two stages: queries skip the collider at once, but it stays in the count until
// the frame ends. The near faces lie at 1.5, 3.5 and 7.5, so each removal exposes the next shape.
TEST_F(PhysicsColliderTest, DestroyedCollidersStopBeingFoundAtOnceAndLeaveAtFrameEnd) {
    auto* near = Box("Near", {2, 0, 0}, {1, 1, 1});
    Box("Far", {8, 0, 0}, {1, 1, 1});
    auto* spare = Circle("Spare", {4, 0, 0}, 0.5f);
    ASSERT_EQ(physics.colliderCount(), 3u);

    world.Destroy(near->gameObject());
    EXPECT_TRUE(Hits(physics, "Spare")) << "a collider asked to be destroyed is no longer found";
    world.Destroy(spare);  // the component alone; its object stays
    EXPECT_TRUE(Hits(physics, "Far"));
    EXPECT_EQ(physics.colliderCount(), 3u);
    world.Frame(1 / 60.f);
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_TRUE(Hits(physics, "Far"));
    // The circle covers x 1 to 5, where Near and Spare stood, and ends short of Far at 7.5.
    EXPECT_EQ(physics.OverlapCircle({3, 0}, 2, kAllLayers).size(), 0u);
}

// Three kinds of bad value: a negative size is reported and used as its absolute value, while a
// NaN radius and an infinite scale keep their colliders out of the results.
TEST_F(PhysicsColliderTest, BadSizesAreReportedAndNeverBreakAQuery) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Authored values are in place before the collider wakes, as when a template loads.
    GameObject* level = Object("Level", {0, 0, 0}, "Default");
    level->SetActive(false);
    Box("Mirrored", {5, 0, 0}, {1, 1, 1}, "Default", level)->size = {-2, 2, 1};  // counts as 2 wide
    Circle("Broken", {1, 0, 0}, 1, "Default", level)->radius = nan;
    Box("Flat", {0, 0, 0}, {1, 1, 1}, "Default", level)
        ->gameObject()
        ->SetLocalScale({std::numeric_limits<float>::infinity(), 1, 1});
    // Taken just before waking, so that the search below sees only what the wake itself logged.
    const int64_t before = Log::LastIndex();
    level->SetActive(true);
    std::string logged;
    for (const LogLine& line : Log::Since(before)) logged += line.text + "\n";
    EXPECT_NE(logged.find("BoxCollider on \"Level/Mirrored\": size has a negative"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("CircleCollider on \"Level/Broken\": radius is not a finite"), std::string::npos)
        << logged;

    auto hit = physics.Raycast({0, 0}, {1, 0}, 100, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Mirrored");
    // Width 2 around x 5 puts the face at 4. Broken at x 1 and Flat at the origin would both be
    // nearer if they counted.
    EXPECT_EQ(hit->distance, 4.f);
    // Both this circle and the box below reach from x -9 to 11, over all three shapes, yet find
    // just Mirrored.
    EXPECT_EQ(physics.OverlapCircle({1, 0}, 10, kAllLayers).size(), 1u);
    EXPECT_EQ(physics.OverlapBox({1, 0, 0}, {10, 10, 10}, kAllLayers).size(), 1u);
}

// Nothing is registered in this test, so the collider names in the template have to be known to
// the World already.
TEST_F(PhysicsColliderTest, CollidersLoadFromTemplatesByTheirRegisteredNames) {
    world.SetContentRoot(testsupport::TestContentDir());
    std::vector<std::string> errors;
    GameObject* crate = Templates::Instantiate(world, "Physics/Crate", nullptr, &errors);
    ASSERT_TRUE(crate) << (errors.empty() ? "" : errors.front());
    auto* box = crate->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger);
    // Box centre x 4 + 1 = 5, width 2: entered at x 4, and queries hit triggers.
    auto hit = physics.Raycast({0, 0}, {1, 0}, 100, LayerMask({"Enemy"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->distance, 4.f);
    // The child's circle (radius 1.5 at (4, 5)) is on the default layer.
    auto ball = physics.OverlapCircle({4, 3.5f}, 0, LayerMask({"Default"}));
    // A query of radius 0 tests a single point. This one lies exactly on the lower edge, 5 - 1.5 =
    // 3.5, and an edge counts as inside.
    ASSERT_EQ(ball.size(), 1u);
    EXPECT_EQ(ball[0]->gameObject()->name(), "Ball");
}

}  // namespace
