/*
 * Checks which world renderers are drawn, in what order and where, using overlapping or displaced
 * boxes and the pixels they leave. The tests set layer, order, hierarchy, active state or camera,
 * call Draw, and read either the colour on top or the drawn and culled counts of that frame. One
 * test goes through Display instead, to show that the world is painted before the interface.
 */
#include "engine/scene2d/WorldRenderer.h"

#include "engine/display/Display.h"
#include "engine/scene2d/RectRenderer.h"
#include "tests/engine/scene2d/WorldScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace scene2dtest;

namespace {

// Two boxes over the same spot: `first` is made (and so ordered in the hierarchy) before `second`.
struct OverlapCase {
    const char* name;
    SortingLayer firstLayer;
    int firstOrder;
    SortingLayer secondLayer;
    int secondOrder;
    bool secondIsChildOfFirst;
    // The expected result: true means red is seen at the shared centre, false means blue.
    bool firstOnTop;
};

// The rows go down the sort keys: layer first, then sortingOrder, and the hierarchy only on a tie.
// Order -5 on Characters thus still covers order 50 on AllyBehind.
const OverlapCase kOverlaps[] = {
    {"later layer wins over hierarchy", SortingLayer::AllyFront, 0, SortingLayer::AllyBehind, 0, false, true},
    {"layer wins over order", SortingLayer::Characters, -5, SortingLayer::AllyBehind, 50, false, true},
    {"order within a layer", SortingLayer::Effects, 2, SortingLayer::Effects, 1, false, true},
    {"later sibling on top", SortingLayer::Default, 0, SortingLayer::Default, 0, false, false},
    {"child over parent", SortingLayer::Default, 0, SortingLayer::Default, 0, true, false},
    {"parent on a later layer over child", SortingLayer::Foreground, 0, SortingLayer::Background, 0, true,
     true},
};

TEST(WorldSortingTest, OverlapsDrawBackToFront) {
    for (const auto& c : kOverlaps) {
        WorldScene scene;
        RectRenderer* first = scene.Box("First", nullptr, {0, 0}, {2, 2}, kRed);
        // The position is local to the parent, so as a child of First this box still covers the
        // same spot.
        RectRenderer* second = scene.Box("Second", c.secondIsChildOfFirst ? first->gameObject() : nullptr,
                                         {0, 0}, {2, 2}, kBlue);
        first->sortingLayer = c.firstLayer;
        first->sortingOrder = c.firstOrder;
        second->sortingLayer = c.secondLayer;
        second->sortingOrder = c.secondOrder;
        scene.Draw();
        EXPECT_EQ(scene.AtWorld({0, 0}), c.firstOnTop ? kRedRgb : kBlueRgb) << c.name;
    }
}

TEST(WorldSortingTest, SiblingOrderFollowsTheHierarchyNotCreation) {
    WorldScene scene;
    GameObject* root = scene.world.CreateObject("Root");
    RectRenderer* a = scene.Box("A", root, {0, 0}, {2, 2}, kRed);
    scene.Box("B", root, {0, 0}, {2, 2}, kBlue);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), kBlueRgb);
    // Moves A from index 0 to 1, behind B in the sibling list, so it is now painted last although
    // it was made first.
    a->gameObject()->SetSiblingIndex(1);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), kRedRgb);
}

TEST(WorldSortingTest, LayerNamesAreFixedAndUnknownOnesAreRefused) {
    const char* names[] = {"Background", "Default", "AllyBehind", "Characters",
                           "AllyFront",  "Effects", "Foreground"};
    for (int i = 0; i < 7; ++i) {
        // Starts from a real layer, so a lookup that returned true without writing its result
        // would fail on the other names.
        SortingLayer layer = SortingLayer::Default;
        ASSERT_TRUE(SortingLayerFromName(names[i], layer)) << names[i];
        EXPECT_EQ(static_cast<int>(layer), i);
        EXPECT_STREQ(SortingLayerName(layer), names[i]);
    }
    WorldScene scene;
    RectRenderer* r = scene.Box("Box", nullptr, {0, 0}, {1, 1}, kRed);
    EXPECT_TRUE(r->SetSortingLayerName("AllyBehind"));
    EXPECT_FALSE(r->SetSortingLayerName("allybehind"));
    EXPECT_FALSE(r->SetSortingLayerName("Ground"));
    // Neither refused name, one of them wrong only in its case, disturbed the layer set before.
    EXPECT_EQ(r->sortingLayer, SortingLayer::AllyBehind);
}

TEST(WorldRendererTest, OnlyActiveEnabledRenderersDraw) {
    WorldScene scene;
    GameObject* parent = scene.world.CreateObject("Parent");
    RectRenderer* box = scene.Box("Box", parent, {0, 0}, {1, 1}, kRed);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), kRedRgb);

    // The box itself stays active; it must vanish because its parent is off.
    parent->SetActive(false);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), WorldScene::kSkyRgb);
    // Zero shows that the box was left out, not painted and then covered.
    EXPECT_EQ(scene.world.Service<WorldRenderer>().lastFrame().drawn, 0);

    parent->SetActive(true);
    box->SetEnabled(false);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), WorldScene::kSkyRgb);

    box->SetEnabled(true);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), kRedRgb);

    scene.world.Destroy(parent);
    // Destroy is followed by a whole frame before the world is drawn again; box must not be used
    // from here on.
    scene.world.Frame(1.0f / 60);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), WorldScene::kSkyRgb);
}

TEST(WorldRendererTest, OffScreenRenderersAreSkipped) {
    WorldScene scene;
    scene.Box("Visible", nullptr, {0, 0}, {1, 1}, kRed);
    scene.Box("FarRight", nullptr, {4, 0}, {1, 1}, kRed);  // the screen ends at x = 3.12
    // Spans x from 2.8 to 3.8, across the edge at 3.12, so it must count as drawn. FarRight starts
    // at 3.5, and Below ends at y = -7.5, under the lower edge at -6.72.
    scene.Box("Straddling", nullptr, {3.3f, 2}, {1, 1}, kGreen);
    scene.Box("Below", nullptr, {0, -8}, {1, 1}, kRed);
    scene.Draw();
    const auto& stats = scene.world.Service<WorldRenderer>().lastFrame();
    EXPECT_EQ(stats.drawn, 2);
    EXPECT_EQ(stats.culled, 2);
    // The last pixel column, at world height (672 - 472) / 100 = 2.
    EXPECT_EQ(scene.At(623, 472), kGreenRgb);

    // Moving the camera brings them back.
    scene.camera->gameObject()->SetLocalPosition({4, 0, 0});
    scene.Draw();
    // AtWorld assumes a camera at the origin, so (0, 0) here means the screen's centre, where
    // FarRight now appears.
    EXPECT_EQ(scene.AtWorld({0, 0}), kRedRgb);
}

TEST(WorldRendererTest, ScreenBoundsGoThroughTheMainCamera) {
    WorldScene scene;
    RectRenderer* box = scene.Box("Box", nullptr, {1, 1}, {2, 1}, kRed);
    Rect r;
    ASSERT_TRUE(box->ScreenBounds(r));
    // The box spans x 0 to 2 and y 0.5 to 1.5. Screen y grows downwards, so the top is 672 - 150 =
    // 522.
    EXPECT_NEAR(r.x, 312, 1e-3f);
    EXPECT_NEAR(r.y, 522, 1e-3f);
    EXPECT_NEAR(r.w, 200, 1e-3f);
    EXPECT_NEAR(r.h, 100, 1e-3f);
    box->size = {0, 1};
    EXPECT_FALSE(box->ScreenBounds(r));
    // Restored first, so the next refusal can only come from the camera.
    box->size = {2, 1};
    scene.camera->SetEnabled(false);
    EXPECT_FALSE(box->ScreenBounds(r));
}

TEST(WorldRendererTest, DrawsOnTheDisplaysWorldLayerUnderTheInterface) {
    WorldScene scene;
    scene.Box("Box", nullptr, {0, 0}, {1, 1}, kRed);
    auto& display = scene.world.Service<Display>();
    display.SetRenderer(&scene.renderer);
    bool uiSawWorld = false;
    // Runs inside DrawNow and reads the frame half way: red at the centre means the world is
    // already there. Its own green square then shows that the interface layer reached the final
    // image.
    display.AddLayer(Display::kUiLayer, "probe", [&](World&, Renderer& r) {
        Image img;
        r.ReadPixels(img);
        uiSawWorld = Image::Red(img.At(312, 672)) == 255;
        r.FillRect({0, 0, 10, 10}, Color(0, 1, 0));
    });
    display.DrawNow();
    scene.renderer.ReadPixels(scene.image);
    EXPECT_TRUE(uiSawWorld);
    EXPECT_EQ(scene.At(5, 5), kGreenRgb);
    EXPECT_EQ(scene.At(312, 672), kRedRgb);
}

}  // namespace
