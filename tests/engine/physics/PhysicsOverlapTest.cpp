#include "engine/physics/PhysicsTestScene.h"

#include <limits>

using namespace engine;
using physicstest::PhysicsScene;

namespace {

using PhysicsOverlapTest = PhysicsScene;
using V = std::vector<std::string>;

TEST_F(PhysicsOverlapTest, CircleOverlapCountsTouchingShapes) {
    Circle("Ball", {3, 0, 0}, 2);         // reaches x = 1
    Box("Side", {0, -3, 0}, {2, 2, 1});   // top face at y = -2
    Box("Corner", {4, 5, 0}, {2, 2, 1});  // nearest corner (3, 4): 5 from the origin
    struct Case {
        const char* what;
        float radius;
        V found;
    };
    // Sums of radii round, so "just short" is a step the arithmetic can still see.
    const float e = 1e-5f;
    const Case cases[] = {
        {"point query, nothing there", 0, {}},
        {"touches the circle", 1, {"Ball"}},
        {"just short of the circle", 1 - e, {}},
        {"touches the box face", 2, {"Ball", "Side"}},
        {"just short of the box face", 2 - e, {"Ball"}},
        {"touches the box corner", 5, {"Ball", "Side", "Corner"}},
        {"just short of the corner", 5 - e, {"Ball", "Side"}},
        {"negative radius finds nothing", -1, {}},
        {"NaN radius finds nothing", std::numeric_limits<float>::quiet_NaN(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(physics.OverlapCircle({0, 0}, c.radius, kAllLayers)), c.found) << c.what;
    // A point on a shape's edge is inside it.
    EXPECT_EQ(Names(physics.OverlapCircle({1, -2}, 0, kAllLayers)), (V{"Side"}));
    EXPECT_EQ(Names(physics.OverlapCircle({5, 0}, 0, kAllLayers)), (V{"Ball"}));
}

TEST_F(PhysicsOverlapTest, CircleOverlapIgnoresDepth) {
    // 2D queries read x and y only, so a collider far along z is still found.
    Box("Deep", {0, 0, 50}, {1, 1, 1});
    EXPECT_EQ(Names(physics.OverlapCircle({0, 0}, 0.1f, kAllLayers)), (V{"Deep"}));
}

TEST_F(PhysicsOverlapTest, BoxOverlapIsThreeDimensionalAndInclusive) {
    Box("Step", {3, 0, 0}, {2, 4, 2});  // x 2..4, y -2..2, z -1..1
    Circle("Orb", {0, 0, 3}, 1);        // a sphere here: z 2..4
    Box("Thin", {0, 3, 0}, {1, 1, 0});  // flat in z
    struct Case {
        const char* what;
        Vec3 center, half;
        V found;
    };
    const float e = 1e-5f;
    const Case cases[] = {
        {"touches the box's x face", {0, 0, 0}, {2, 1, 1}, {"Step"}},
        {"just short of it", {0, 0, 0}, {2 - e, 1, 1}, {}},
        {"touches the sphere along z", {0, 0, 0}, {1, 1, 2}, {"Orb"}},
        {"sphere missed at a corner its bounds would touch", {1.4f, 1.4f, 1.6f}, {0.4f, 0.4f, 0.4f}, {}},
        {"flat box touched in z", {0, 3, 1}, {1, 1, 1}, {"Thin"}},
        {"box and sphere", {1.5f, 0, 1.5f}, {1, 1, 1}, {"Step", "Orb"}},
        {"negative extent finds nothing", {3, 0, 0}, {-1, 1, 1}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(physics.OverlapBox(c.center, c.half, kAllLayers)), c.found) << c.what;
}

TEST_F(PhysicsOverlapTest, ResultsFollowTheMaskAndCreationOrder) {
    auto* first = Circle("First", {0, 0, 0}, 1, "Enemy");
    Box("Second", {0.5f, 0, 0}, {1, 1, 1}, "Enemy");
    Box("Step", {0, 0, 0}, {1, 1, 1}, "MapStep");
    Circle("Third", {-0.5f, 0, 0}, 1, "Enemy");
    first->gameObject()->SetActive(false);
    first->gameObject()->SetActive(true);  // re-enabled last, still listed first
    const uint32_t enemy = LayerMask({"Enemy"});
    EXPECT_EQ(Names(physics.OverlapCircle({0, 0}, 0.5f, enemy)), (V{"First", "Second", "Third"}));
    EXPECT_EQ(Names(physics.OverlapBox({0, 0, 0}, {1, 1, 1}, LayerMask({"MapStep"}))), (V{"Step"}));
    EXPECT_EQ(Names(physics.OverlapBox({0, 0, 0}, {1, 1, 1}, kAllLayers)),
              (V{"First", "Second", "Step", "Third"}));
    // The filling variants replace what the vector held.
    std::vector<Collider*> found(7, nullptr);
    EXPECT_EQ(physics.OverlapCircle({0, 0}, 0.5f, LayerMask({"MapStep"}), found), 1u);
    EXPECT_EQ(Names(found), (V{"Step"}));
    EXPECT_EQ(physics.OverlapBox({50, 0, 0}, {1, 1, 1}, kAllLayers, found), 0u);
    EXPECT_TRUE(found.empty());
}

}  // namespace
