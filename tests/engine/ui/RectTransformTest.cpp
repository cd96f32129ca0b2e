#include "engine/ui/RectTransform.h"

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/TestSupport.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using uitest::UiScene;

namespace {

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect at624;   // screen 624×1344: half a pixel per unit
    Rect at1248;  // the reference screen itself: one pixel per unit
};

// y is authored up from the bottom, the screen rect is y down from the top.
const AnchorCase kAnchorCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {262, 647, 100, 50}, {524, 1294, 200, 100}},
    {"bottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40},
     {5, 1344 - 10 - 20, 50, 20}, {10, 2688 - 20 - 40, 100, 40}},
    {"topRightPivot", {1, 1}, {1, 1}, {1, 1}, {-8, -16}, {64, 32},
     {624 - 4 - 32, 8, 32, 16}, {1248 - 8 - 64, 16, 64, 32}},
    {"stretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200},
     {25, 50, 574, 1244}, {50, 100, 1148, 2488}},
    {"topBarStretchedAcross", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150},
     {0, 0, 624, 75}, {0, 0, 1248, 150}},
};

TEST(UiRectTransformTest, AnchorsPivotsAndOffsetsAtTwoScreenSizes) {
    for (const AnchorCase& c : kAnchorCases) {
        for (Vec2 screen : {Vec2{624, 1344}, Vec2{1248, 2688}}) {
            SCOPED_TRACE(std::string(c.name) + (screen.x == 624 ? " @624" : " @1248"));
            UiScene ui(screen);
            auto* rt = ui.Element("e", nullptr, {}, {}, {})->GetComponent<RectTransform>();
            rt->SetAnchors(c.anchorMin, c.anchorMax);
            rt->SetPivot(c.pivot);
            rt->SetAnchoredPosition(c.position);
            rt->SetSizeDelta(c.size);
            ExpectRect(rt->ScreenRect(), screen.x == 624 ? c.at624 : c.at1248);
        }
    }
}

TEST(UiRectTransformTest, CanvasScaleFollowsWidthOrHeightAsAsked) {
    // A wider screen than the reference: by width the canvas is 1248 units wide, by height 2688 tall.
    UiScene ui({800, 1344});
    auto* canvas = ui.canvas->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 800.0f / 1248);
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    auto* full = ui.Element("full", nullptr, {}, {}, {})->GetComponent<RectTransform>();
    full->SetAnchors({0, 0}, {1, 1});
    full->SetSizeDelta({0, 0});
    ExpectRect(full->ScreenRect(), {0, 0, 800, 1344});
    EXPECT_NEAR(full->Size().x, 1600, 1e-3f);  // 800 px at half a pixel per unit
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(800.0f / 1248 * 0.5f), 1e-5f);
}

TEST(UiRectTransformTest, NestedElementsScaleAndScreenPositionRoundTrip) {
    UiScene ui;
    GameObject* panel = ui.Element("panel", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    GameObject* child = ui.Element("child", panel, {0, 0}, {50, 50}, {100, 100});
    auto* rt = child->GetComponent<RectTransform>();
    // Panel: 200 px square centred at (312, 672); the child's centre 25 px in from its bottom-left.
    ExpectRect(rt->ScreenRect(), {212 + 25 - 25, 772 - 25 - 25, 50, 50});

    // A punch on the panel scales the child with it, about the panel's pivot.
    panel->SetLocalScale({2, 2, 1});
    ExpectRect(rt->ScreenRect(), {112 + 50 - 50, 872 - 50 - 50, 100, 100});
    EXPECT_NEAR(rt->PixelsPerUnit().x, 1.0f, 1e-5f);
    panel->SetLocalScale({1, 1, 1});

    rt->SetScreenPosition({300, 700});
    EXPECT_NEAR(rt->ScreenPosition().x, 300, 1e-3f);
    EXPECT_NEAR(rt->ScreenPosition().y, 700, 1e-3f);
    // 76 px right and 78 px up from the panel's bottom-left corner, in units.
    EXPECT_NEAR(rt->anchoredPosition().x, 176, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 144, 1e-3f);
}

// UI components load from content like any other, and a bad value names the file and field.
TEST(UiRectTransformTest, UiComponentsLoadFromTemplatesWithCheckedFields) {
    testsupport::TempDir dir;
    std::ofstream(dir.Path() / "Panel.json") << R"({
      "name": "Panel",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
         "sizeDelta": [0, 300]},
        {"type": "Canvas", "sortingOrder": 3},
        {"type": "Image", "color": "#FF8000", "fillAmount": 0.25, "fillMethod": "Radial360"},
        {"type": "Button", "interactable": false, "onClick": [{"target": "Label", "method": "Refresh"}]}
      ],
      "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform"},
          {"type": "Text", "text": "<color=#FFFF00>12</color> coins", "fontSize": 40, "alignment": "MiddleCenter"}
        ]}
      ]
    })";
    std::ofstream(dir.Path() / "Bad.json") << R"({
      "name": "Bad",
      "components": [{"type": "Text", "alignment": "Middle"}, {"type": "Image", "fillAmount": "full"}]
    })";
    World world;
    world.SetContentRoot(dir.Str());
    std::vector<std::string> errors;
    GameObject* panel = Templates::Instantiate(world, "Panel", nullptr, &errors);
    ASSERT_NE(panel, nullptr) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(panel->GetComponent<Canvas>()->sortingOrder, 3);
    auto* image = panel->GetComponent<UiImage>();
    EXPECT_EQ(image->fillMethod, UiImage::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->color.g, 128.0f / 255);
    auto* button = panel->GetComponent<Button>();
    EXPECT_FALSE(button->interactable());
    ASSERT_EQ(button->persistentCalls().size(), 1u);
    EXPECT_EQ(button->persistentCalls()[0].target.Get(), panel->Find("Label"));
    auto* text = panel->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(text->VisibleText(), "12 coins");
    EXPECT_FALSE(text->raycastTarget);
    // A 300-unit bar along the bottom of a 624×1344 screen.
    Rect r = panel->GetComponent<RectTransform>()->ScreenRect();
    ExpectRect(r, {0, 0, 624, 1344});  // a top-level canvas is the whole screen

    errors.clear();
    EXPECT_EQ(Templates::Instantiate(world, "Bad", nullptr, &errors), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Bad.json"), std::string::npos);
    EXPECT_NE(errors[0].find("alignment"), std::string::npos);
    EXPECT_NE(errors[1].find("fillAmount"), std::string::npos);
}

}  // namespace
