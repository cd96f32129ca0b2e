/*
 * Checks what sprites put on screen by rendering a small world without a window and reading back
 * single pixels. Most tests build a WorldScene, point a ShapeRenderer at a shape file or hand it
 * inline primitives, call Draw, and compare the colour under a world point with the sky or the
 * expected paint. The others cover loading: template fields, error texts for bad content, and
 * which inline primitives are left out. A changed field shows only in the next Draw, so pixels are
 * read after a new one. The test that swaps the content root empties the shared content cache
 * before and after.
 */
#include "engine/scene2d/ShapeRenderer.h"

#include "engine/core/Content.h"
#include "engine/core/Template.h"
#include "engine/scene2d/ShapeLibrary.h"
#include "tests/engine/scene2d/WorldScene.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using namespace scene2dtest;

namespace {

// Shapes/TestFlag: a red bar from the origin 100 units to the right (one world unit at the default
// pixelsPerUnit), and a green "head" dot 50 units above the origin.
ShapeRenderer* Flag(WorldScene& scene, GameObject* parent = nullptr) {
    auto* r = scene.world.CreateObject("Flag", parent)->AddComponent<ShapeRenderer>();
    r->shape = {"Shapes/TestFlag"};
    return r;
}

TEST(WorldShapeRendererTest, FlipsAndNegativeScalesMirror) {
    // The last two fields are what the screen must show once flip and scale are both applied. The
    // two mirrors multiply: flipX with a scale of -1 gives -1 × -1 = 1, so the bar is back on the
    // right.
    struct Case {
        const char* name;
        bool flipX, flipY;
        float scaleX;
        bool barOnRight, headAbove;
    } cases[] = {
        {"as authored", false, false, 1, true, true},
        {"flipX", true, false, 1, false, true},
        {"negative x scale", false, false, -1, false, true},
        {"both cancel", true, false, -1, true, true},
        {"flipY", false, true, 1, true, false},
    };
    for (const auto& c : cases) {
        WorldScene scene;
        ShapeRenderer* r = Flag(scene);
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        r->gameObject()->SetLocalScale({c.scaleX, 1, 1});
        scene.Draw();
        // The bar covers x from 0 to 1, so 0.5 is its middle and -0.5 is bare sky; a mirror swaps
        // the two. Testing both sides also catches a bar that is drawn twice.
        EXPECT_EQ(scene.AtWorld({0.5f, 0}), c.barOnRight ? kRedRgb : WorldScene::kSkyRgb) << c.name;
        EXPECT_EQ(scene.AtWorld({-0.5f, 0}), c.barOnRight ? WorldScene::kSkyRgb : kRedRgb) << c.name;
        EXPECT_EQ(scene.AtWorld({0, c.headAbove ? 0.5f : -0.5f}), kGreenRgb) << c.name;
    }
}

TEST(WorldShapeRendererTest, ChildTurnedInsideAMirroredParentTurnsTheMirroredWay) {
    // An arm raised 45° while facing right must be raised while facing left too, not lowered.
    WorldScene scene;
    GameObject* body = scene.world.CreateObject("Body");
    // The arm's far end points along (0.7, 0.7) after its own turn, and the parent's mirror then
    // makes that (-0.7, 0.7).
    body->SetLocalScale({-1, 1, 1});
    RectRenderer* arm = scene.Box("Arm", body, {0, 0}, {1, 0.1f}, kRed);
    // Moves the pivot to the arm's left end, so it swings about the shoulder. Turned about its
    // centre it would reach only 0.5 from the origin and miss the samples, which lie 0.7 away.
    arm->pivot = {0, 0.5f};
    arm->gameObject()->SetLocalEulerAngles({0, 0, 45});
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({-0.5f, 0.5f}), kRedRgb);
    // This point would be red if the mirrored arm still turned by +45°, since (-1, 0) turned that
    // way points down and left. The next one would be red if the mirror were ignored.
    EXPECT_EQ(scene.AtWorld({-0.5f, -0.5f}), WorldScene::kSkyRgb);
    EXPECT_EQ(scene.AtWorld({0.5f, 0.5f}), WorldScene::kSkyRgb);
}

TEST(WorldShapeRendererTest, PositionRotationScaleAndPixelsPerUnitPlaceTheSprite) {
    WorldScene scene;
    ShapeRenderer* r = Flag(scene);
    r->gameObject()->SetLocalPosition({-1, -2, 0});
    r->gameObject()->SetLocalEulerAngles({0, 0, 90});  // the bar now points up
    r->pixelsPerUnit = 50;                             // and is two units long
    scene.Draw();
    // The bar starts at y = -2 and is 100 / 50 = 2 units long, so its tip is at y = 0; this sample
    // and the next lie just inside and just outside it.
    EXPECT_EQ(scene.AtWorld({-1, -0.2f}), kRedRgb);
    EXPECT_EQ(scene.AtWorld({-1, 0.2f}), WorldScene::kSkyRgb);
    // An unturned bar would run from x = -1 to 1 at this height and cover the point.
    EXPECT_EQ(scene.AtWorld({0, -2}), WorldScene::kSkyRgb);
    // At 50 pixels per unit the head is one unit from the origin. The quarter turn takes (0, 1) to
    // (-1, 0), and the position moves that to (-2, -2).
    EXPECT_EQ(scene.AtWorld({-2, -2}), kGreenRgb);  // the head, to the left once turned
}

TEST(WorldShapeRendererTest, TintMaterialAndFlashShadeTheColours) {
    // The expected values follow one order: primitive, tint and material colours are multiplied,
    // the result moves towards flashColor by flash × flashColor.a, and the alpha then blends it
    // over the sky. For the half transparent red that gives 0.5 × 255 + 0.5 × 32 = 143.5 and 0.5 ×
    // 32 = 16. The flash leaves alpha alone, which is why a transparent tint hides even a full
    // flash.
    struct Case {
        const char* name;
        Rgba primitive, color, materialColor;
        float flash;
        Rgba flashColor;
        Rgb expected;
    } cases[] = {
        {"as authored", kRed, kWhite, kWhite, 0, kWhite, kRedRgb},
        {"grey tint", kWhite, {0.5f, 0.5f, 0.5f, 1}, kWhite, 0, kWhite, {128, 128, 128}},
        {"material colour", kWhite, kWhite, kGreen, 0, kWhite, kGreenRgb},
        {"tint times colour", {1, 1, 0, 1}, kRed, kWhite, 0, kWhite, kRedRgb},
        {"full white flash", kRed, kWhite, kWhite, 1, kWhite, kWhiteRgb},
        {"half flash", kRed, kWhite, kWhite, 0.5f, kWhite, {255, 128, 128}},
        {"flash colour's alpha weakens it", kRed, kWhite, kWhite, 1, {1, 1, 1, 0.5f}, {255, 128, 128}},
        {"flash over a dark tint", kBlue, {0, 0, 0, 1}, kWhite, 1, kGreen, kGreenRgb},
        {"transparent tint hides", kRed, {1, 1, 1, 0}, kWhite, 1, kWhite, WorldScene::kSkyRgb},
        {"half transparent", kRed, {1, 1, 1, 0.5f}, kWhite, 0, kWhite, {144, 16, 16}},
    };
    for (const auto& c : cases) {
        WorldScene scene;
        auto* r = scene.world.CreateObject("Sprite")->AddComponent<ShapeRenderer>();
        InlinePrimitive p;
        p.type = PrimitiveType::Rect;
        p.size = {100, 100};
        p.color = c.primitive;
        r->primitives = {p};
        // The list is filled in code here and not loaded from a template, so the drawable shape is
        // built from it by hand, after the assignment.
        r->RebuildInline();
        r->color = c.color;
        r->material.color = c.materialColor;
        r->material.flash = c.flash;
        r->material.flashColor = c.flashColor;
        scene.Draw();
        // A tolerance of 2 absorbs the rounding of halves such as 127.5.
        EXPECT_TRUE(Near(scene.AtWorld({0, 0}), c.expected, 2)) << c.name;
    }
}

TEST(WorldShapeRendererTest, BlinkSwapsTheMaterialAndPutsItBack) {
    WorldScene scene;
    ShapeRenderer* r = Flag(scene);
    // A copy, because the renderer's own material is about to be overwritten.
    const Material normal = r->material;
    Material blink{"Blink", {1, 1, 1, 1}, {1, 1, 1, 1}, 1};
    // Guards the test itself: if the renderer already carried the blink material, the swap would
    // prove nothing.
    ASSERT_NE(r->material.name, blink.name);
    r->material = blink;
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0.5f, 0}), kWhiteRgb);
    // A full white flash replaces the colour of both primitives, so bar and head look the same
    // until the material is put back.
    EXPECT_EQ(scene.AtWorld({0, 0.5f}), kWhiteRgb);
    r->material = normal;
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0.5f, 0}), kRedRgb);
    EXPECT_EQ(scene.AtWorld({0, 0.5f}), kGreenRgb);
}

TEST(WorldShapeRendererTest, PartDrawsOnlyThatPartAndCopySpriteRedresses) {
    WorldScene scene;
    ShapeRenderer* head = Flag(scene);
    head->part = "head";
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0.5f}), kGreenRgb);
    EXPECT_EQ(scene.AtWorld({0.5f, 0}), WorldScene::kSkyRgb);

    auto* plain = scene.world.CreateObject("Plain")->AddComponent<ShapeRenderer>();
    // Three units lower, so the copied head lands at -3 + 0.5 = -2.5, clear of the first sprite's.
    plain->gameObject()->SetLocalPosition({0, -3, 0});
    // Set before the copy to show that CopySprite takes the shape and part but leaves the target's
    // layer alone.
    plain->sortingLayer = SortingLayer::Effects;
    plain->CopySprite(*head);
    EXPECT_EQ(plain->shape, head->shape);
    EXPECT_EQ(plain->part, "head");
    EXPECT_EQ(plain->sortingLayer, SortingLayer::Effects);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, -2.5f}), kGreenRgb);
}

TEST(WorldShapeRendererTest, TemplateFieldsLoadIncludingInlinePrimitives) {
    WorldScene scene;
    std::vector<std::string> errors;
    GameObject* o = Templates::Instantiate(scene.world, "Scene2d/Sprite", nullptr, &errors);
    ASSERT_NE(o, nullptr) << (errors.empty() ? "" : errors.front());
    auto* r = o->GetComponent<ShapeRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shape.path, "Shapes/TestFlag");
    EXPECT_EQ(r->pixelsPerUnit, 50);
    EXPECT_TRUE(r->flipX);
    EXPECT_EQ(r->sortingLayer, SortingLayer::AllyFront);
    EXPECT_EQ(r->sortingOrder, 3);
    // The tolerance is smaller than one 8-bit step (1 / 255 ≈ 0.004), so a neighbouring alpha
    // value would fail.
    EXPECT_NEAR(r->color.a, 128 / 255.0f, 1e-3f);
    EXPECT_EQ(r->material.name, "Normal");
    EXPECT_EQ(r->material.color, (Rgba{1, 1, 0, 1}));
    EXPECT_EQ(r->material.flash, 0.25f);
    ASSERT_NE(r->shapeData(), nullptr);
    EXPECT_EQ(r->shapeData()->primitives.size(), 2u);

    // Spark carries its primitives inside the template, so its shape data is built without a shape
    // file.
    auto* spark = o->Find("Spark")->GetComponent<ShapeRenderer>();
    ASSERT_NE(spark->shapeData(), nullptr);
    ASSERT_EQ(spark->shapeData()->primitives.size(), 2u);
    EXPECT_EQ(spark->shapeData()->primitives[0].type, PrimitiveType::Circle);
    // A circle is held as an ellipse with two equal radii.
    EXPECT_EQ(spark->shapeData()->primitives[0].radii, (Vec2{0.2f, 0.2f}));
    EXPECT_EQ(spark->shapeData()->primitives[1].type, PrimitiveType::Polygon);
    EXPECT_EQ(spark->sortingLayer, SortingLayer::Effects);
}

TEST(WorldShapeRendererTest, BadContentIsReportedByFileAndField) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Shapes");
    std::filesystem::create_directories(dir.Path() / "Things");
    // Differs from Fine.json only by the absent radius, so exactly one error below also proves
    // that Fine passes. The temporary stream closes at the end of the statement, so the text is on
    // disk before anything reads it.
    std::ofstream(dir.Path() / "Shapes/Broken.json")
        << R"({"primitives": [{"type": "circle", "center": [0, 0], "color": "#FF0000"}]})";
    std::ofstream(dir.Path() / "Shapes/Fine.json")
        << R"({"primitives": [{"type": "circle", "center": [0, 0], "radius": 2, "color": "#FF0000"}]})";
    std::ofstream(dir.Path() / "Things/BadLayer.json")
        << R"({"name": "BadLayer", "components": [{"type": "ShapeRenderer", "sortingLayer": "Ground"}]})";
    WorldScene scene;
    // Keeps content read by earlier tests from standing in for the files written above. The call
    // at the end does the same for later tests, since this folder goes away. The root is changed
    // only now because the WorldScene constructor sets its own.
    Content::ClearCache();
    scene.world.SetContentRoot(dir.Str());

    std::vector<std::string> errors;
    EXPECT_FALSE(ShapeLibrary::CheckContent(scene.world, errors));
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Shapes/Broken: primitives[0].radius: missing"), std::string::npos) << errors[0];

    // The list is reused, so errors[0] must come from the next check alone.
    errors.clear();
    EXPECT_FALSE(Templates::Check(scene.world, "Things/BadLayer", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("sortingLayer"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Things/BadLayer"), std::string::npos) << errors[0];

    // A broken or missing file draws nothing and does not stop the rest.
    auto* broken = scene.world.CreateObject("Broken")->AddComponent<ShapeRenderer>();
    broken->shape = {"Shapes/Broken"};
    auto* missing = scene.world.CreateObject("Missing")->AddComponent<ShapeRenderer>();
    missing->shape = {"Shapes/Nowhere"};
    // Stands away from the origin, where both faulty sprites sit, so sky there and red here show
    // that they were skipped and drawing went on.
    scene.Box("Box", nullptr, {2, 2}, {0.5f, 0.5f}, kRed);
    scene.Draw();
    EXPECT_EQ(broken->shapeData(), nullptr);
    EXPECT_EQ(missing->shapeData(), nullptr);
    EXPECT_EQ(scene.AtWorld({0, 0}), WorldScene::kSkyRgb);
    EXPECT_EQ(scene.AtWorld({2, 2}), kRedRgb);
    Content::ClearCache();
}

TEST(WorldShapeRendererTest, InlinePrimitivesThatCannotBeDrawnAreNamedAndLeftOut) {
    std::vector<InlinePrimitive> prims(5);
    prims[0].type = PrimitiveType::Circle;
    prims[0].radius = 1;
    prims[1].type = PrimitiveType::Polygon;
    prims[1].points = {{0, 0}, {1, 0}};
    prims[2].type = PrimitiveType::Rect;
    prims[2].size = {-1, 2};
    prims[3].type = PrimitiveType::Polygon;
    // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) meet at (0.5, 0.5).
    prims[3].points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};  // a bow tie
    prims[4].type = PrimitiveType::Polygon;
    prims[4].points = {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}};  // concave: cut into triangles
    Shape shape;
    std::vector<std::string> errors;
    // The name only labels the messages. Errors keep the index of the input list, while the
    // accepted primitives close up, so prims[4] becomes shape.primitives[1].
    BuildInlineShape(prims, "Map/Ground", shape, errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Map/Ground: primitives[1].points: expected at least three [x, y] points");
    EXPECT_EQ(errors[1], "Map/Ground: primitives[2].size: must not be negative");
    EXPECT_EQ(errors[2], "Map/Ground: primitives[3].points: the outline crosses itself");
    ASSERT_EQ(shape.primitives.size(), 2u);
    EXPECT_EQ(shape.primitives[0].type, PrimitiveType::Circle);
    EXPECT_FALSE(shape.primitives[1].convex);
    // Five corners give 5 - 2 = 3 triangles of three entries each.
    EXPECT_EQ(shape.primitives[1].triangles.size(), 9u);
}

}  // namespace

namespace {

TEST(WorldShapeRendererTest, ShippedAndTestShapesAllParse) {
    // The second root climbs two folders from the test content to reach the shipped content.
    for (const std::string& root :
         {testsupport::TestContentDir(), testsupport::TestContentDir() + "/../../content"}) {
        World world;
        world.SetContentRoot(root);
        std::vector<std::string> errors;
        EXPECT_TRUE(ShapeLibrary::CheckContent(world, errors)) << ::testing::PrintToString(errors);
    }
}

}  // namespace
