/*
 * Casts rays at boxes and circles placed by the scene fixture and checks whether, where and in
 * what order they hit. Raycast gives the nearest hit, RaycastAll a sorted list and RaycastAny a
 * plain yes or no, and the three have to agree on reach, masks and unusable input. Positions are
 * chosen so that most distances are exact in floating point, which lets the tests compare without
 * tolerance right at the limit of reach.
 */
#include "engine/physics/PhysicsTestScene.h"

#include <cmath>
#include <limits>

using namespace engine;
using physicstest::PhysicsScene;

namespace {

using PhysicsRaycastTest = PhysicsScene;
using V = std::vector<std::string>;
const uint32_t kAll = kAllLayers;

TEST_F(PhysicsRaycastTest, HitsAtExactReachAndMissesJustBeyond) {
    // Box face at x = 5, circle surface at x = 9 (centre 10, radius 1).
    Box("Box", {6, 0, 0}, {2, 2, 1});
    // On its own layer so that a masked ray can pass the box in front and be measured against the
    // circle.
    Circle("Ball", {10, 0, 0}, 1, "Enemy");
    struct Case {
        const char* what;
        uint32_t mask;
        Vec2 direction;
        float distance;
        bool hit;
    };
    // The closest floats below 5 and 9, the smallest possible shortfall. Reach is inclusive: 5
    // hits a face at 5, and one step less misses it.
    const float justShort5 = std::nextafter(5.f, 0.f), justShort9 = std::nextafter(9.f, 0.f);
    const Case cases[] = {
        {"box at reach", kAll, {1, 0}, 5, true},
        {"box beyond reach", kAll, {1, 0}, justShort5, false},
        {"box, unnormalised direction", kAll, {7, 0}, 5, true},
        {"box, unnormalised, beyond", kAll, {7, 0}, justShort5, false},
        {"circle at reach", LayerMask({"Enemy"}), {1, 0}, 9, true},
        {"circle beyond reach", LayerMask({"Enemy"}), {1, 0}, justShort9, false},
        {"infinite reach", kAll, {1, 0}, std::numeric_limits<float>::infinity(), true},
    };
    for (const Case& c : cases) {
        auto hit = physics.Raycast({0, 0}, c.direction, c.distance, c.mask);
        EXPECT_EQ(hit.has_value(), c.hit) << c.what;
    }
    auto box = physics.Raycast({0, 0}, {1, 0}, 5, kAll);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->gameObject->name(), "Box");
    EXPECT_EQ(box->distance, 5.f);
    EXPECT_EQ(box->point, (Vec2{5, 0}));
    // The normal points out of the surface, back towards the ray.
    EXPECT_EQ(box->normal, (Vec2{-1, 0}));
    auto ball = physics.Raycast({0, 0}, {1, 0}, 9, LayerMask({"Enemy"}));
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->distance, 9.f);
    EXPECT_EQ(ball->point, (Vec2{9, 0}));
    EXPECT_EQ(ball->normal, (Vec2{-1, 0}));
}

TEST_F(PhysicsRaycastTest, DistanceIsInWorldUnitsAlongAnyDirection) {
    // Circle of radius 1 at (6, 8): 10 from the origin, so the ray meets it at 9 along (3, 4).
    Circle("Ball", {6, 8, 0}, 1);
    // The direction (3, 4) has length 5 and is scaled to (0.6, 0.8). At distance 9 that gives the
    // point (5.4, 7.2), and subtracting the centre (6, 8) gives the normal (-0.6, -0.8). Distances
    // are thus independent of the length of the direction.
    auto hit = physics.Raycast({0, 0}, {3, 4}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.f, 1e-5f);
    EXPECT_NEAR(hit->point.x, 5.4f, 1e-5f);
    EXPECT_NEAR(hit->point.y, 7.2f, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -0.6f, 1e-5f);
    EXPECT_NEAR(hit->normal.y, -0.8f, 1e-5f);
    // A box entered through its bottom face reports that face's normal.
    Box("Lid", {0, 3, 0}, {4, 2, 1});
    auto lid = physics.Raycast({0.5f, 0}, {0, 1}, 10, LayerMask({"Default"}));
    ASSERT_TRUE(lid);
    EXPECT_EQ(lid->gameObject->name(), "Lid");
    // The bottom face is at 3 - 1 = 2, and the ray starts at y 0.
    EXPECT_EQ(lid->distance, 2.f);
    EXPECT_EQ(lid->normal, (Vec2{0, -1}));
}

// A ray that starts in a shape has no entry face, so the hit reports distance 0, the origin as its
// point and the reversed unit direction as its normal: (2, 0) gives (-1, 0).
TEST_F(PhysicsRaycastTest, RayStartingInsideOrOnAShapeHitsAtZero) {
    Box("Box", {0, 0, 0}, {2, 2, 1});
    Circle("Ball", {10, 0, 0}, 1);
    // Centres, inner points and edge points of both shapes, with a box corner at (-1, 1). From (1,
    // 0) and (11, 0) the ray heads straight out of the shape and still hits.
    const Vec2 origins[] = {{0, 0}, {0.5f, -0.5f}, {1, 0}, {-1, 1}, {10, 0}, {10.5f, 0}, {11, 0}};
    for (Vec2 o : origins) {
        auto hit = physics.Raycast(o, {2, 0}, 0.5f, kAll);
        ASSERT_TRUE(hit) << o.x << "," << o.y;
        EXPECT_EQ(hit->distance, 0.f);
        EXPECT_EQ(hit->point, o);
        EXPECT_EQ(hit->normal, (Vec2{-1, 0}));
    }
    // Even with no length at all, a ray inside a shape finds it.
    EXPECT_TRUE(physics.Raycast({0, 0}, {0, 1}, 0, kAll));
}

// A ray without a usable direction or length finds nothing, even from inside a shape.
TEST_F(PhysicsRaycastTest, DegenerateRaysAndGrazingRays) {
    Box("Box", {5, 0, 0}, {2, 2, 1});  // spans y -1..1
    Circle("Ball", {5, 10, 0}, 1);     // top at y = 11
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(physics.Raycast({0, 0}, {0, 0}, 100, kAll)) << "zero direction";
    EXPECT_FALSE(physics.Raycast({5, 0}, {0, 0}, 100, kAll)) << "zero direction inside a shape";
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, -1, kAll)) << "negative distance";
    // Comparisons with NaN are false, so a check for distances below zero alone would let this one
    // through.
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, nan, kAll)) << "NaN distance";
    EXPECT_FALSE(physics.Raycast({0, 0}, {nan, 0}, 100, kAll)) << "NaN direction";
    EXPECT_FALSE(physics.Raycast({0, 0}, {-1, 0}, 100, kAll)) << "shape behind the ray";
    // Touching counts: a ray along the box's top face and one tangent to the circle's top.
    auto edge = physics.Raycast({0, 1}, {1, 0}, 100, kAll);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->distance, 4.f);
    auto tangent = physics.Raycast({0, 11}, {1, 0}, 100, kAll);
    ASSERT_TRUE(tangent);
    EXPECT_EQ(tangent->point, (Vec2{5, 11}));
    // One float step above the circle's top is already a miss, so touching has no added margin.
    EXPECT_FALSE(physics.Raycast({0, std::nextafter(11.f, 12.f)}, {1, 0}, 100, kAll));
}

// Each case compares RaycastAny with Raycast instead of a written answer, so the two cannot drift
// apart. The right answers themselves are pinned by the tests on reach and degenerate rays.
TEST_F(PhysicsRaycastTest, AnyHitAnswersWhetherTheNearestExists) {
    Box("Box", {6, 0, 0}, {2, 2, 1});
    Circle("Ball", {10, 0, 0}, 1, "Enemy");
    // Stands on the negative side, for the case that looks the other way.
    Circle("Behind", {-5, 0, 0}, 1, "Enemy");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec2 origin, direction;
        float distance;
        uint32_t mask;
    };
    const Case cases[] = {
        {"box at reach", {0, 0}, {1, 0}, 5, kAll},
        {"box beyond reach", {0, 0}, {1, 0}, std::nextafter(5.f, 0.f), kAll},
        {"circle past the box, masked", {0, 0}, {1, 0}, 9, LayerMask({"Enemy"})},
        {"circle beyond reach, masked", {0, 0}, {1, 0}, std::nextafter(9.f, 0.f), LayerMask({"Enemy"})},
        {"masked out", {0, 0}, {1, 0}, 100, LayerMask({"Ally"})},
        {"behind, facing it", {0, 0}, {-1, 0}, 100, kAll},
        {"inside a shape", {6, 0}, {0, 1}, 0, kAll},
        {"zero direction", {0, 0}, {0, 0}, 100, kAll},
        {"NaN distance", {0, 0}, {1, 0}, nan, kAll},
        {"negative distance", {0, 0}, {1, 0}, -1, kAll},
    };
    for (const Case& c : cases)
        EXPECT_EQ(physics.RaycastAny(c.origin, c.direction, c.distance, c.mask),
                  physics.Raycast(c.origin, c.direction, c.distance, c.mask).has_value())
            << c.what;
}

TEST_F(PhysicsRaycastTest, LayerMaskSelectsWhatTheRaySees) {
    Box("Step", {2, 0, 0}, {1, 1, 1}, "MapStep");
    Box("Zombie", {4, 0, 0}, {1, 1, 1}, "Enemy");
    Box("Ally", {6, 0, 0}, {1, 1, 1}, "Ally");
    // The nearest shape of all, so it would win the first checks below if its layer number were
    // wrapped into range.
    GameObject* odd = Box("OddLayer", {1, 0, 0}, {1, 1, 1})->gameObject();
    odd->SetLayer(40);  // outside 0..31: never hit, whatever the mask
    // Gives the name of the nearest hit, or "-" for none, so a miss can be compared like any other
    // answer.
    auto nearest = [&](uint32_t mask) {
        auto hit = physics.Raycast({0, 0}, {1, 0}, 100, mask);
        return hit ? hit->gameObject->name() : std::string("-");
    };
    EXPECT_EQ(nearest(kAll), "Step");
    EXPECT_EQ(nearest(LayerMask({"Enemy"})), "Zombie");
    EXPECT_EQ(nearest(LayerMask({"Enemy", "Ally"})), "Zombie");
    EXPECT_EQ(nearest(LayerMask({"Ally"})), "Ally");
    EXPECT_EQ(nearest(LayerMask({"Hero"})), "-");
    EXPECT_EQ(nearest(0), "-");
    // The layer is read at query time.
    physics.Raycast({0, 0}, {1, 0}, 100, kAll)->gameObject->SetLayer(LayerFromName("Enemy"));
    // Step's face at 1.5 is nearer than Zombie's at 3.5, so Step wins as soon as the mask lets it
    // through.
    EXPECT_EQ(nearest(LayerMask({"Enemy"})), "Step");
}

TEST_F(PhysicsRaycastTest, WorldShapeFollowsTheParentChainAndItsScale) {
    GameObject* root = Object("Root", {10, 0, 0}, "Default");
    root->SetLocalScale({2, 2, 1});
    GameObject* mid = Object("Mid", {1, 0, 0}, "Default", root);  // world x 12
    mid->SetLocalScale({-1, 1, 1});                               // flipped: the box mirrors, not inverts
    auto* box = Box("Box", {0, 0, 0}, {1, 1, 1}, "Enemy", mid);
    box->center = {0.5f, 0, 0};  // scale (-2, 2): world centre x 12 - 1 = 11, half width 1
    auto hit = physics.Raycast({0, 0}, {1, 0}, 100, LayerMask({"Enemy"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Box");
    // The near face is at 11 - 1 = 10. A negative half width would have swapped the faces.
    EXPECT_FLOAT_EQ(hit->distance, 10.f);
    // Circle radius grows by the larger of |x| and |y| scale.
    GameObject* tall = Object("Tall", {0, 20, 0}, "Default");
    tall->SetLocalScale({1, -3, 1});
    Circle("Ball", {0, 0, 0}, 0.5f, "Hero", tall);  // radius 1.5
    auto ball = physics.Raycast({0, 0}, {0, 1}, 100, LayerMask({"Hero"}));
    ASSERT_TRUE(ball);
    // The scale of -3 counts by its size: 0.5 * 3 = 1.5, and 20 - 1.5 = 18.5.
    EXPECT_FLOAT_EQ(ball->distance, 18.5f);
    // Moving the parent moves the shape at the next query.
    root->SetLocalPosition({20, 0, 0});
    // Root at 20 puts mid at 22 and the box centre at 21, so the near face is at 20.
    EXPECT_FLOAT_EQ(physics.Raycast({0, 0}, {1, 0}, 100, LayerMask({"Enemy"}))->distance, 20.f);
}

// Entry distances are 1.5 for Near, 4 for both ties and 8 for Far. Equal distances need a fixed
// rule, or the order would depend on how the colliders happen to be stored.
TEST_F(PhysicsRaycastTest, AllHitsNearestFirstWithTiesInCreationOrder) {
    Box("Far", {9, 0, 0}, {2, 2, 1});
    Box("TieA", {5, 0, 0}, {2, 2, 1});
    Circle("TieB", {5, 0, 0}, 1);  // also met at x = 4
    Circle("Near", {2, 0, 0}, 0.5f);
    Box("Behind", {-5, 0, 0}, {1, 1, 1});
    // Re-enabling the earlier collider of a tie must not move it behind the later one.
    auto* tieA = physics.Raycast({3, 0}, {1, 0}, 100, kAll)->collider;
    tieA->SetEnabled(false);
    tieA->SetEnabled(true);
    EXPECT_EQ(Names(physics.RaycastAll({0, 0}, {1, 0}, 100, kAll)), (V{"Near", "TieA", "TieB", "Far"}));
    EXPECT_EQ(physics.Raycast({3, 0}, {1, 0}, 100, kAll)->gameObject->name(), "TieA");
    // A reach of 4 is inclusive for both tied shapes and leaves out Far.
    EXPECT_EQ(Names(physics.RaycastAll({0, 0}, {1, 0}, 4, kAll)), (V{"Near", "TieA", "TieB"}));
    // The filling variant replaces what the vector held.
    std::vector<RaycastHit> hits(5);
    // Near begins at 2 - 0.5 = 1.5, exactly at reach. The five entries already in the vector must
    // not survive.
    EXPECT_EQ(physics.RaycastAll({0, 0}, {1, 0}, 1.5f, kAll, hits), 1u);
    EXPECT_EQ(Names(hits), (V{"Near"}));
    // A ray that is rejected outright still has to empty the vector, or the caller would read the
    // old hits.
    EXPECT_EQ(physics.RaycastAll({0, 0}, {0, 0}, 100, kAll, hits), 0u);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
