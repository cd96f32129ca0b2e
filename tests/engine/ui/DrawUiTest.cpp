/*
 * Renders small UI scenes off screen and checks them by reading pixels back. The fixture opens a
 * headless renderer and lays a dark background under the scene; a test adds boxes and text, calls
 * Draw for an Image, then samples points or counts matching pixels in a rectangle. Scenes are
 * authored at two units per pixel with y up, while samples are in pixels with y down from the top.
 * The last test draws nothing: it lends the renderer to the UI service so layouts can measure
 * text, and takes it back before the fixture is destroyed.
 */
#include "engine/ui/DrawUi.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using uitest::UiScene;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const Image& img, int x, int y) {
    const uint32_t p = img.At(x, y);
    return {Image::Red(p), Image::Green(p), Image::Blue(p)};
}

bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Edges are half open, so a 200×80 rectangle tests exactly 16000 pixels. There is no bounds check
// here: the rectangle has to lie inside the image.
int CountInRect(const Image& img, const Rect& r, auto&& predicate) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
            if (predicate(At(img, x, y))) ++n;
    return n;
}

constexpr Rgba kBackground{0.1f, 0.1f, 0.1f, 1};
constexpr Rgba kButtonBlue{32 / 255.0f, 128 / 255.0f, 1, 1};
constexpr Rgb kBlue{32, 128, 255};
// kBackground as read back: 0.1 × 255 = 25.5, which Near's tolerance absorbs. The black clear
// colour is 26 away, so a missing background does not pass for this.
constexpr Rgb kDark{26, 26, 26};

class UiDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test draws without an
        // open renderer.
        ASSERT_TRUE(uitest::OpenHeadlessScreen(renderer));
        GameObject* bg = ui.Box("bg", nullptr, {0, 0}, {}, {0, 0});
        // Anchors at opposite corners with a zero size stretch the box over the whole canvas.
        // Being created first, it is drawn beneath what the tests add.
        bg->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        bg->GetComponent<UiImage>()->color = kBackground;
    }
    Image Draw() {
        renderer.BeginFrame(Color::Black());
        DrawUi(ui.world, renderer);
        renderer.EndFrame();
        Image img;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // A failed read is reported, and the test goes on with the image as it is.
        EXPECT_TRUE(renderer.ReadPixels(img));
        return img;
    }
    UiScene ui;
    Renderer renderer;
};

TEST_F(UiDrawTest, ButtonWithLabelShowsItsColourAndText) {
    // 400×160 units: 200×80 pixels centred at (312, 672).
    GameObject* b = ui.Box("bPlay", nullptr, {0.5f, 0.5f}, {}, {400, 160});
    b->GetComponent<UiImage>()->color = kButtonBlue;
    b->GetComponent<UiImage>()->cornerRadius = 20;
    b->AddComponent<Button>();
    GameObject* label = ui.Element("label", b, {0.5f, 0.5f}, {}, {400, 160});
    auto* text = label->AddComponent<Text>();
    text->SetText("<color=#FFFFFF>PLAY</color>");
    text->SetFontSize(60);
    text->alignment = TextAnchor::MiddleCenter;
    if (!renderer.HasFont()) GTEST_SKIP() << "no font on this machine";

    const Image img = Draw();
    const Rect button{212, 632, 200, 80};
    EXPECT_TRUE(Near(At(img, 230, 645), kBlue));  // inside, away from the label and corners
    EXPECT_TRUE(Near(At(img, 100, 100), kDark));
    // The radius is 20 units = 10 px, so the arc's centre is (222, 642). This pixel lies about 12
    // px from it, outside the arc though inside the rectangle.
    EXPECT_FALSE(Near(At(img, 213, 633), kBlue));  // cut off by the rounded corner
    const int white = CountInRect(img, button, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    const int blue = CountInRect(img, button, [](Rgb c) { return Near(c, kBlue); });
    EXPECT_GT(white, 100) << "label text pixels";
    EXPECT_GT(blue, 200 * 80 / 2);
    // Nothing of the label spills outside the button here.
    EXPECT_EQ(CountInRect(img, {0, 0, 624, 600}, [](Rgb c) { return c.r > 200; }), 0);
}

TEST_F(UiDrawTest, FillsAndScrollClippingCutWhatIsDrawn) {
    // A bar half filled from the left: 400×40 px at (112, 200).
    GameObject* bar = ui.Box("bar", nullptr, {0.5f, 1}, {0, -440}, {800, 80});
    auto* fill = bar->GetComponent<UiImage>();
    fill->color = kButtonBlue;
    // The bar covers x 112 to 512, so the fill ends at x 312: the sample at 200 is filled and the
    // one at 420 shows the background.
    fill->fillAmount = 0.5f;
    // A quarter pie from the top, clockwise: the top-right quarter of a 200 px square at (212, 400).
    GameObject* pie = ui.Box("pie", nullptr, {0.5f, 1}, {0, -1000}, {400, 400});
    auto* radial = pie->GetComponent<UiImage>();
    radial->color = kButtonBlue;
    radial->fillMethod = UiImage::FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->fillAmount = 0.25f;
    // A viewport 200 px tall at y 800 whose content hangs 100 px below it.
    GameObject* view = ui.Element("view", nullptr, {0.5f, 1}, {0, -1800}, {400, 400});
    // No content is assigned: being a child of the ScrollRect is enough for the item to be
    // clipped.
    view->AddComponent<ScrollRect>();
    // The item's centre is 100 px below the viewport's, so it covers y 900 to 1100 while the
    // viewport ends at 1000. The samples at 950 and 1050 fall on either side of that cut.
    GameObject* item = ui.Box("item", view, {0.5f, 0.5f}, {0, -200}, {400, 400});
    item->GetComponent<UiImage>()->color = kButtonBlue;

    const Image img = Draw();
    EXPECT_TRUE(Near(At(img, 200, 220), kBlue));
    EXPECT_TRUE(Near(At(img, 420, 220), kDark));
    EXPECT_TRUE(Near(At(img, 362, 450), kBlue));   // top right
    EXPECT_TRUE(Near(At(img, 262, 450), kDark));   // top left
    EXPECT_TRUE(Near(At(img, 362, 550), kDark));   // bottom right
    EXPECT_TRUE(Near(At(img, 312, 950), kBlue));   // the item inside the viewport
    EXPECT_TRUE(Near(At(img, 312, 1050), kDark));  // the item's part below it is cut
}

// A row of texts sized by their words (a bonus display: "+12%  +5%") follows their changes once
// the renderer measures them.
TEST_F(UiDrawTest, TextSizedLayoutsMeasureWithTheRenderer) {
    if (!renderer.HasFont()) GTEST_SKIP() << "no font on this machine";
    GameObject* row = ui.Element("row", nullptr, {0, 1}, {0, -100}, {1200, 100});
    row->GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->spacing = 20;
    auto* first = ui.Element("dmg", row, {}, {}, {10, 100})->AddComponent<Text>();
    auto* second = ui.Element("hp", row, {}, {}, {10, 100})->AddComponent<Text>();
    first->SetText("+5%");
    second->SetText("+7%");
    // Has to come before the rebuild, which measures the words through this renderer.
    ui.world.Service<UiService>().SetRenderer(&renderer);
    LayoutRebuilder::ForceRebuild(row->GetComponent<RectTransform>());
    const Rect shortFirst = first->ScreenRect();
    EXPECT_GT(shortFirst.w, 10);  // measured, not the authored 10 units
    EXPECT_NEAR(second->ScreenRect().x, shortFirst.x + shortFirst.w + 10, 0.01f);  // 20 units = 10 px

    first->SetText("+12345%");
    LayoutRebuilder::ForceRebuild(row->GetComponent<RectTransform>());
    // Seven characters against three; the factor 1.5 leaves room for glyphs of different widths.
    EXPECT_GT(first->ScreenRect().w, shortFirst.w * 1.5f);
    EXPECT_NEAR(second->ScreenRect().x, first->ScreenRect().x + first->ScreenRect().w + 10, 0.01f);
    // Members are destroyed in reverse order, so the renderer goes before the world in ui. Without
    // this reset the service would be left pointing at a destroyed renderer.
    ui.world.Service<UiService>().SetRenderer(nullptr);
}

}  // namespace
