/*
 * Draws one small interface twice into a headless renderer and compares the pictures pixel by
 * pixel: once through DrawUi, which keeps a draw list between frames, and once by walking the
 * canvases directly, which serves as the reference. Screen builds the scene and hands out pointers
 * to the parts that the cases change. In the change test a kept frame is drawn before the change,
 * so a recording that wrongly stays in use shows up as a difference. Both ways of drawing finish
 * in Read, which ends the frame and fetches its pixels.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawUi.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiWalk.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using uitest::UiScene;

namespace {

// The walk down the tree that the draw list stands in for, drawing as the interface did before it
// was kept between frames.
// Pixels that differ between two pictures of the same size (all of them when the sizes differ).
size_t Differing(const Image& a, const Image& b) {
    // Returning the larger count keeps a size mismatch from passing as equal, even when one
    // picture is empty. The loop below may then index both arrays by the same i.
    if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size());
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

// Visitor handed to UiWalk::WalkCanvas. It keeps no state of its own: each callback goes straight
// to the renderer in ctx, so what reaches the screen depends on the order of the walk alone.
// EnterClip pushes and LeaveClip pops, so the calls must pair up or a clip would leak into later
// graphics.
struct TreePainter {
    UiDrawContext& ctx;
    void Visit(GameObject&, const UiState& s, const UiWalk::ObjectInfo& info) {
        for (int i = 0; i < info.graphicCount; ++i) info.graphics[i]->Draw(ctx, s);
    }
    void EnterClip(const UiState& s) { ctx.renderer.PushClip(s.clip); }
    void LeaveClip() { ctx.renderer.PopClip(); }
};

// Something of everything the walk reads: an image panel faded by a canvas group with a text and a
// rounded icon, a hidden badge, a scroll view whose rows run past its bottom, a nested canvas
// covered by a later sibling, and a second canvas drawn on top.
struct Screen {
    // The world in here holds the objects behind all the pointers below, so they are good only
    // while this Screen lives. A case that destroys an object must not use its pointer afterwards.
    UiScene ui;
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    Text* label = nullptr;
    UiImage* icon = nullptr;
    GameObject* badge = nullptr;
    GameObject* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<GameObject*> rows;
    GameObject* nested = nullptr;
    GameObject* cover = nullptr;
    GameObject* top = nullptr;

    Screen() {
        GameObject* bg = ui.Box("bg", nullptr, {0, 0}, {}, {0, 0});
        // The box starts as a zero-sized point in the corner; with its anchors spread over the
        // whole parent and no size delta it fills the canvas. Being opaque, it hides whatever is
        // sorted behind the main canvas.
        bg->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        bg->GetComponent<UiImage>()->color = {0.1f, 0.1f, 0.1f, 1};

        panel = ui.Box("panel", nullptr, {0.5f, 1}, {0, -200}, {1000, 300});
        panel->GetComponent<UiImage>()->color = {0.2f, 0.4f, 0.9f, 1};
        group = panel->AddComponent<CanvasGroup>();
        group->alpha = 0.8f;
        GameObject* l = ui.Element("label", panel, {0.5f, 0.5f}, {100, 0}, {600, 200});
        label = l->AddComponent<Text>();
        label->SetText("<color=#FFD700>12</color> K");
        label->SetFontSize(80);
        label->alignment = TextAnchor::MiddleLeft;
        icon = ui.Box("icon", panel, {0, 0.5f}, {150, 0}, {200, 200})->GetComponent<UiImage>();
        icon->color = {1, 1, 1, 1};
        icon->cornerRadius = 40;
        badge = ui.Box("badge", panel, {1, 1}, {-60, -60}, {100, 100});
        badge->GetComponent<UiImage>()->color = {0.9f, 0.1f, 0.1f, 1};
        badge->SetActive(false);

        view = ui.Element("view", nullptr, {0.5f, 0.5f}, {0, -200}, {1000, 800});
        GameObject* c = ui.Element("content", view, {0.5f, 1}, {0, 0}, {1000, 1400});
        content = c->GetComponent<RectTransform>();
        // With the pivot on the top edge, position 0 lines the content's top up with the view's
        // top, and a positive y scrolls the rows upwards.
        content->SetPivot({0.5f, 1});
        view->AddComponent<ScrollRect>()->content = content;
        for (int i = 0; i < 5; ++i) {
            // Row centres lie 280 units apart from -140 down, each row 240 tall. Row 2 spans -580
            // to -820 and so crosses the view's bottom at -800, while rows 3 and 4 start wholly
            // below it.
            GameObject* row =
                ui.Box("row" + std::to_string(i), c, {0.5f, 1}, {0, -140.0f - 280 * i}, {900, 240});
            row->GetComponent<UiImage>()->color = {0.3f, 0.7f - 0.1f * i, 0.3f, 1};
            row->GetComponent<UiImage>()->cornerRadius = 30;
            rows.push_back(row);
        }

        // The nested canvas spans x -400 to 100 and the cover -100 to 400 at the same height, so
        // they share a strip 200 units wide. Without that overlap, changing their order would
        // leave the picture as it was.
        nested = ui.Element("nested", nullptr, {0.5f, 0}, {-150, 500}, {500, 300});
        nested->AddComponent<Canvas>();
        ui.Box("popup", nested, {0.5f, 0.5f}, {}, {500, 300})->GetComponent<UiImage>()->color = {0.9f, 0.9f,
                                                                                                 0.2f, 1};
        cover = ui.Box("cover", nullptr, {0.5f, 0}, {150, 500}, {500, 300});
        cover->GetComponent<UiImage>()->color = {0.6f, 0.2f, 0.8f, 1};

        top = ui.AddCanvas("Top", 1);
        GameObject* t = ui.Element("toast", top, {0.5f, 0}, {0, 300}, {600, 120});
        t->AddComponent<UiImage>()->color = {0.95f, 0.5f, 0.1f, 1};
    }
};

class UiDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test draws on a renderer
        // that did not open.
        ASSERT_TRUE(uitest::OpenHeadlessScreen(renderer));
    }
    Image Read() {
        renderer.EndFrame();
        Image img;
        EXPECT_TRUE(renderer.ReadPixels(img));
        return img;
    }
    Image DrawKept(World& world) {
        renderer.BeginFrame(Color::Black());
        DrawUi(world, renderer);
        return Read();
    }
    // This path bypasses DrawUi, so it must hand the service its renderer and bring the layouts up
    // to date itself before walking. It clears to the same black as DrawKept, so uncovered pixels
    // match too.
    Image DrawByTreeWalk(World& world) {
        renderer.BeginFrame(Color::Black());
        UiService& ui = world.Service<UiService>();
        ui.SetRenderer(&renderer);
        ui.UpdateLayouts();
        std::vector<Vec2> points, clipped, scratch;
        UiDrawContext ctx{renderer, ui, points, clipped, scratch};
        TreePainter painter{ctx};
        for (Canvas* canvas : ui.SortedCanvases()) UiWalk::WalkCanvas(*canvas, painter);
        return Read();
    }
    Renderer renderer;
};

TEST_F(UiDrawListTest, AFrameWithNothingChangedDrawsTheSameWithoutRecordingAgain) {
    Screen s;
    const Image first = DrawKept(s.ui.world);
    const uint64_t recordings = s.ui.world.Service<UiService>().drawList().recordings();
    const Image second = DrawKept(s.ui.world);
    EXPECT_EQ(s.ui.world.Service<UiService>().drawList().recordings(), recordings);
    EXPECT_EQ(Differing(first, second), 0u);
    EXPECT_EQ(Differing(second, DrawByTreeWalk(s.ui.world)), 0u);
}

// Each change, made after a frame has been drawn, shows in the next one exactly as a walk of the
// tree draws it: whether it changes the recorded shape (and so must make it stale) or only a value
// read every frame.
TEST_F(UiDrawListTest, EveryKindOfChangeDrawsWhatTheTreeWalkDraws) {
    // The cases that change or add text need glyphs to make a visible difference.
    if (!renderer.HasFont()) GTEST_SKIP() << "no font on this machine";
    struct Case {
        const char* change;
        std::function<void(Screen&)> make;
    };
    const Case cases[] = {
        {"a text changed", [](Screen& s) { s.label->SetText("<color=#FF0000>13</color> M"); }},
        {"a colour changed",
         [](Screen& s) {
             s.icon->color = {0.1f, 0.9f, 0.1f, 1};
         }},
        {"a tint set",
         [](Screen& s) {
             s.icon->SetTint(Color{0.5f, 0.5f, 0.5f, 1});
         }},
        {"a fill drained", [](Screen& s) { s.icon->fillAmount = 0.3f; }},
        {"a widget hidden", [](Screen& s) { s.panel->SetActive(false); }},
        {"a widget shown", [](Screen& s) { s.badge->SetActive(true); }},
        {"a graphic disabled", [](Screen& s) { s.icon->SetEnabled(false); }},
        {"a graphic added", [](Screen& s) { s.rows[0]->AddComponent<Text>()->SetText("Row"); }},
        {"a graphic destroyed", [](Screen& s) { s.ui.world.Destroy(s.icon); }},
        {"a widget destroyed", [](Screen& s) { s.ui.world.Destroy(s.rows[1]); }},
        {"a widget moved",
         [](Screen& s) {
             s.panel->GetComponent<RectTransform>()->SetAnchoredPosition({80, -260});
         }},
        {"a widget scaled",
         [](Screen& s) {
             s.panel->SetLocalScale({1.2f, 0.8f, 1});
         }},
        {"a widget re-parented", [](Screen& s) { s.rows[2]->SetParent(s.panel); }},
        {"siblings reordered", [](Screen& s) { s.cover->SetSiblingIndex(1); }},
        {"a group faded", [](Screen& s) { s.group->alpha = 0.3f; }},
        {"a group disabled", [](Screen& s) { s.group->SetEnabled(false); }},
        {"a group added", [](Screen& s) { s.view->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"a list scrolled",
         [](Screen& s) {
             // Row 0's centre moves from -140 to 280, out above the view, and row 4's from -1260
             // to -840, which brings its top 80 units into sight.
             s.content->SetAnchoredPosition({0, 420});
         }},
        {"a clip turned off",
         [](Screen& s) { s.view->GetComponent<RectTransform>()->SetClipChildren(false); }},
        {"a nested canvas sorting on its own",
         [](Screen& s) { s.nested->GetComponent<Canvas>()->overrideSorting = true; }},
        {"a canvas disabled", [](Screen& s) { s.top->GetComponent<Canvas>()->SetEnabled(false); }},
        {"a canvas sent behind", [](Screen& s) { s.top->GetComponent<Canvas>()->sortingOrder = -1; }},
        {"the screen resized",
         [](Screen& s) {
             // Only the service's idea of the screen changes; the renderer stays 624 pixels wide.
             // Scaling by width, the canvas goes from 624/1248 = 0.5 to about 0.4 pixels per unit.
             s.ui.world.Service<UiService>().SetScreenSize({500, 1344});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh scene for each case keeps the changes from adding up.
        Screen s;
        const Image before = DrawKept(s.ui.world);
        c.make(s);
        const Image kept = DrawKept(s.ui.world);
        // Guards the next check: a change that leaves the picture alone would match the tree walk
        // even if the kept list had missed it.
        EXPECT_GT(Differing(kept, before), 0u) << "the change does not show";
        EXPECT_EQ(Differing(kept, DrawByTreeWalk(s.ui.world)), 0u);
        // Nothing changed since: the same again.
        EXPECT_EQ(Differing(DrawKept(s.ui.world), kept), 0u);
    }
}

}  // namespace
