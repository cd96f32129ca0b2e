/*
 * Drives the event system with injected pointer actions and checks who is hit, which handlers run
 * and in what order. Tests build a scene, inject Down, Move and Up, run a frame, then compare a
 * shared log of "<object>.<event>" entries, listener counters or button tints. The first fixture
 * covers raycast order, clicks, drags, holds and tinting; a second one derives from it and adds a
 * scrollable list to test dragging, clamping, clipping and inertia. The screen has the reference
 * size, so one unit is one pixel, but pointer y runs down while anchored positions run up.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using uitest::UiScene;

namespace {

using Log = std::vector<std::string>;

// Records every pointer event it gets as "<object>.<event>".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler {
public:
    // Has to be set before the first event, since Note dereferences it unchecked; Listen does this
    // right after adding the component.
    Log* log = nullptr;
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }

protected:
    void Note(const char* what) { log->push_back(gameObject()->name() + "." + what); }
};

// Inherits the press handlers as well, so one object takes both press and drag. positions gets one
// entry for each begin, drag and end event, in the order they arrive.
class DragRecorder : public Recorder, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    std::vector<Vec2> positions;
    void OnBeginDrag(PointerEventData& e) override {
        Note("beginDrag");
        positions.push_back(e.position);
    }
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        positions.push_back(e.position);
    }
    void OnEndDrag(PointerEventData& e) override {
        Note("endDrag");
        positions.push_back(e.position);
    }
};

class UiEventSystemTest : public ::testing::Test {
protected:
    // Screen at reference size: pixels are units, so the scene reads in screen terms.
    UiScene ui{{1248, 2688}};
    // Bound from ui.world during construction, so it has to stay declared after ui.
    EventSystem& events = ui.world.Service<EventSystem>();
    Log log;

    template <typename R = Recorder>
    R* Listen(GameObject* o) {
        R* r = o->AddComponent<R>();
        r->log = &log;
        return r;
    }
    // Press and release go into the same frame, so a tap must work even when no frame runs between
    // the two.
    void Tap(Vec2 p) {
        events.InjectPointer(PointerAction::Down, p);
        events.InjectPointer(PointerAction::Up, p);
        ui.Frame();
    }
    // Runs a frame after the single action, for tests that look at the state between press, move
    // and release.
    void Pointer(PointerAction a, Vec2 p) {
        events.InjectPointer(a, p);
        ui.Frame();
    }
    // Keeps the order RaycastAll gives, front to back, so front() is the topmost element. It runs
    // no frame, so scene changes must show in the hits at once.
    std::vector<std::string> HitNames(Vec2 p) {
        std::vector<RaycastResult> hits;
        events.RaycastAll(p, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
};

// Centre of the screen in these tests: (624, 1344).
constexpr Vec2 kCentre{624, 1344};

TEST_F(UiEventSystemTest, RaycastListsHitsFrontToBackAcrossCanvasesAndSiblings) {
    GameObject* back = ui.Box("back", nullptr, {0.5f, 0.5f}, {}, {400, 400});
    ui.Box("child", back, {0.5f, 0.5f}, {}, {100, 100});
    ui.Box("later", nullptr, {0.5f, 0.5f}, {}, {300, 300});
    GameObject* label = ui.Element("label", nullptr, {0.5f, 0.5f}, {}, {500, 500});
    label->AddComponent<Text>()->SetText("not a target");
    GameObject* popup = ui.AddCanvas("Popup", 5);
    ui.Box("overlay", popup, {0.5f, 0.5f}, {}, {50, 50});
    GameObject* hidden = ui.Box("hidden", popup, {0.5f, 0.5f}, {}, {50, 50});
    hidden->SetActive(false);

    // The popup canvas has the higher order, a later sibling covers an earlier one with its
    // children, and a child covers its parent. The label's text and the inactive box are under the
    // point too but are not listed.
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"overlay", "later", "child", "back"}));
    // 120 px right of centre is outside overlay (half width 25) and child (50), but inside later
    // (150) and back (200).
    EXPECT_EQ(HitNames({624 + 120, 1344}), (std::vector<std::string>{"later", "back"}));
    EXPECT_TRUE(HitNames({10, 10}).empty());
    EXPECT_FALSE(events.IsPointerOverUI({10, 10}));

    // A group that lets the pointer through takes its whole subtree out; a lower order sorts behind.
    popup->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Unlike the group's flag, this affects only the element itself: child stays hittable in the
    // next check.
    back->GetComponent<UiImage>()->raycastTarget = false;
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"later", "child"}));
    // 9 now beats the popup's 5, so the overlay drops from first to last.
    ui.canvas->GetComponent<Canvas>()->sortingOrder = 9;
    popup->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    EXPECT_EQ(HitNames(kCentre).back(), "overlay");

    // A canvas nested early in the tree that sorts on its own comes before its parent's elements.
    GameObject* nested = ui.Element("nested", back, {0.5f, 0.5f}, {}, {20, 20});
    // First among its siblings, so tree order alone would put the badge behind child and later.
    // Only its own sorting can bring it to the front.
    nested->SetSiblingIndex(0);
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    ui.Box("badge", nested, {0.5f, 0.5f}, {}, {20, 20});
    EXPECT_EQ(HitNames(kCentre).front(), "later");
    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortingOrder = 20;
    EXPECT_EQ(HitNames(kCentre).front(), "badge");
}

TEST_F(UiEventSystemTest, OverlayInFrontTakesTheClickAndButtonsBubbleFromTheirLabels) {
    GameObject* buttonObject = ui.Box("bPlay", nullptr, {0.5f, 0.5f}, {}, {300, 120});
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    GameObject* label = ui.Element("label", buttonObject, {0.5f, 0.5f}, {}, {300, 120});
    // Text is not a raycast target here, so the tap goes through the label to the button's own
    // image.
    label->AddComponent<Text>()->SetText("Play");

    Tap(kCentre);
    EXPECT_EQ(clicks, 1);

    // An image whose parent listens: the press bubbles up to the parent's handlers.
    GameObject* icon = ui.Box("icon", buttonObject, {0.5f, 0.5f}, {}, {40, 40});
    (void)icon;
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);

    // Not interactable: still blocks, but nothing happens.
    button->SetInteractable(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
    button->SetInteractable(true);

    GameObject* popup = ui.AddCanvas("Popup", 1);
    GameObject* overlay = ui.Box("overlay", popup, {0, 0}, {}, {0, 0});
    overlay->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    Listen(overlay);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
    // The button's count is unchanged and only the overlay is logged: the front element takes the
    // whole tap, with the click coming after the up.
    EXPECT_EQ(log, (Log{"overlay.down", "overlay.up", "overlay.click"}));

    overlay->SetActive(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 3);
}

// What a listener written in content calls.
class Menu : public Component {
public:
    int closed = 0;
    // Makes the method callable by the string "Close", which is what ButtonCall::method is matched
    // against.
    void Methods(MethodVisitor& v) override { v("Close", [this] { ++closed; }); }
};

TEST_F(UiEventSystemTest, AuthoredClickListenersCallMethodsByName) {
    GameObject* panel = ui.Element("panel", nullptr, {0.5f, 0.5f}, {}, {10, 10});
    auto* menu = panel->AddComponent<Menu>();
    auto* button = ui.Box("bClose", nullptr, {0.5f, 0.5f}, {}, {200, 200})->AddComponent<Button>();
    ButtonCall call;
    call.target = panel;
    call.method = "Close";
    button->AddPersistentCall(call);
    // The struct is reused after being added. closed reaching 1 below shows that the first entry
    // still calls "Close".
    call.method = "Nope";  // logged, and the other listeners still run
    button->AddPersistentCall(call);
    int coded = 0;
    button->onClick.AddListener([&] { ++coded; });
    ui.Frame();
    Tap(kCentre);
    EXPECT_EQ(menu->closed, 1);
    EXPECT_EQ(coded, 1);
    // menu belongs to panel, so it must not be read after this; only coded is checked from here
    // on.
    ui.world.Destroy(panel);
    ui.Frame();
    Tap(kCentre);  // a target that is gone is logged, not followed
    EXPECT_EQ(coded, 2);
}

TEST_F(UiEventSystemTest, ClickNeedsReleaseOnTheSameElement) {
    Listen(ui.Box("a", nullptr, {0.5f, 0.5f}, {-200, 0}, {100, 100}));
    Listen(ui.Box("b", nullptr, {0.5f, 0.5f}, {200, 0}, {100, 100}));
    // No drag handler anywhere: moving far is no drag, but releasing elsewhere is no click.
    events.InjectPointer(PointerAction::Down, {424, 1344});
    events.InjectPointer(PointerAction::Move, {824, 1344});
    events.InjectPointer(PointerAction::Up, {824, 1344});
    ui.Frame();
    // The release goes to the element that was pressed, even with the pointer over b. b hears
    // nothing, and nobody gets a click.
    EXPECT_EQ(log, (Log{"a.down", "a.up"}));
}

TEST_F(UiEventSystemTest, DragBeginsPastTheThresholdAndCancelsTheClick) {
    GameObject* piece = ui.Box("piece", nullptr, {0.5f, 0.5f}, {}, {200, 200});
    auto* rec = Listen<DragRecorder>(piece);
    // Read from the event system, so the distances below follow the threshold if it changes.
    const float t = events.dragThreshold();

    Pointer(PointerAction::Down, kCentre);
    Pointer(PointerAction::Move, kCentre + Vec2{t - 1, 0});  // jitter under the threshold
    EXPECT_FALSE(events.isDragging());
    // Exactly the threshold is enough: this one move gives both beginDrag and the first drag.
    Pointer(PointerAction::Move, kCentre + Vec2{t, 0});
    EXPECT_TRUE(events.isDragging());
    Pointer(PointerAction::Move, kCentre + Vec2{300, 40});  // off the piece: the drag stays with it
    Pointer(PointerAction::Up, kCentre + Vec2{300, 40});
    // The same object handles press and drag, so its press is not cut short by the drag.
    EXPECT_EQ(log, (Log{"piece.down", "piece.beginDrag", "piece.drag", "piece.drag", "piece.up", "piece.endDrag"}));
    // Begin, two drags and end. ASSERT stops the test here on a wrong count, so back() is not
    // called on an empty vector.
    ASSERT_EQ(rec->positions.size(), 4u);
    EXPECT_EQ(rec->positions.back(), (kCentre + Vec2{300, 40}));
    EXPECT_FALSE(events.isPointerDown());

    // A small wobble stays a tap.
    log.clear();
    events.InjectPointer(PointerAction::Down, kCentre);
    events.InjectPointer(PointerAction::Move, kCentre + Vec2{0, t / 2});
    events.InjectPointer(PointerAction::Up, kCentre + Vec2{0, t / 2});
    ui.Frame();
    EXPECT_EQ(log, (Log{"piece.down", "piece.up", "piece.click"}));
}

TEST_F(UiEventSystemTest, HeldButtonPressesOnceAndReleasesOnceWhereverThePointerLifts) {
    GameObject* buy = ui.Box("bUpgrade", nullptr, {0.5f, 0.5f}, {}, {300, 120});
    auto* button = buy->AddComponent<Button>();
    int presses = 0, releases = 0, clicks = 0;
    button->onPress.AddListener([&] { ++presses; });
    button->onRelease.AddListener([&] { ++releases; });
    button->onClick.AddListener([&] { ++clicks; });
    auto* image = buy->GetComponent<UiImage>();

    Pointer(PointerAction::Down, kCentre);
    for (int i = 0; i < 30; ++i) ui.Frame();  // half a second held
    // Thirty frames of holding still count as one press: onPress does not repeat by itself.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->tint(), ToColor(button->pressedColor));
    // Turning unaffordable mid-hold keeps the hold (the repeat decides for itself).
    button->SetInteractable(false);
    ui.Frame();
    EXPECT_TRUE(button->IsPressed());
    button->SetInteractable(true);

    Pointer(PointerAction::Up, {5, 5});  // slid off before lifting
    EXPECT_EQ(releases, 1);
    // The release is owed to the pressed button wherever the pointer is, but a click also needs
    // the pointer to be over it.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->tint(), ToColor(button->normalColor));

    // Hiding the button mid-press releases it too.
    Pointer(PointerAction::Down, kCentre);
    buy->SetActive(false);
    // No frame runs in between, so hiding the button must raise onRelease at once. The real Up
    // that follows must not raise it a second time.
    EXPECT_EQ(releases, 2);
    Pointer(PointerAction::Up, kCentre);
    EXPECT_EQ(releases, 2);
}

TEST_F(UiEventSystemTest, ButtonTintFollowsItsGroupAndWhereItIsMoved) {
    GameObject* panel = ui.Box("panel", nullptr, {0.5f, 0.5f}, {}, {600, 600});
    GameObject* free = ui.Box("free", nullptr, {0.5f, 0.5f}, {}, {600, 600});
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* buy = ui.Box("bBuy", panel, {0.5f, 0.5f}, {}, {300, 120});
    auto* button = buy->AddComponent<Button>();
    auto* image = buy->GetComponent<UiImage>();
    const Color normal = ToColor(button->normalColor), disabled = ToColor(button->disabledColor);
    ui.Frame();
    EXPECT_EQ(image->tint(), normal);

    struct Step {
        const char* what;
        std::function<void()> change;
        Color expected;
    };
    // The steps build on each other, so their order matters. "moved back" expects the disabled
    // colour because the group is still switched off from the first step, and disabling the group
    // component then lifts its effect until it is enabled again.
    const Step steps[] = {
        {"group switched off", [&] { group->interactable = false; }, disabled},
        {"moved out from under the group", [&] { buy->SetParent(free); }, normal},
        {"moved back", [&] { buy->SetParent(panel); }, disabled},
        {"group disabled", [&] { group->SetEnabled(false); }, normal},
        {"group enabled", [&] { group->SetEnabled(true); }, disabled},
        {"group on again", [&] { group->interactable = true; }, normal},
        {"button itself off", [&] { button->SetInteractable(false); }, disabled},
    };
    for (const Step& step : steps) {
        step.change();
        ui.Frame();
        EXPECT_EQ(image->tint(), step.expected) << step.what;
    }
}

class UiScrollViewTest : public UiEventSystemTest {
protected:
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    Button* row = nullptr;
    int rowClicks = 0;

    // A 600×800 viewport centred on screen with a 600×2000 list hanging from its top.
    void SetUp() override {
        view = ui.Box("view", nullptr, {0.5f, 0.5f}, {}, {600, 800});
        content = ui.Element("content", view, {0.5f, 1}, {}, {600, 2000});
        // With pivot and anchor both at the top, anchored y is 0 when the list is at its start and
        // grows as it scrolls up, to at most 2000 - 800 = 1200.
        content->GetComponent<RectTransform>()->SetPivot({0.5f, 1});
        GameObject* rowObject = ui.Box("row", content, {0.5f, 1}, {0, -100}, {600, 200});
        row = rowObject->AddComponent<Button>();
        row->onClick.AddListener([this] { ++rowClicks; });
        // Covers 1400 to 1600 below the list's top, well past the 800 the viewport shows when the
        // list is at its start.
        ui.Box("farRow", content, {0.5f, 1}, {0, -1500}, {600, 200});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content->GetComponent<RectTransform>();
        // Without inertia the list stays where the finger left it, so tests can compare exact
        // positions.
        scroll->inertia = false;
    }
    float ContentY() { return content->GetComponent<RectTransform>()->anchoredPosition().y; }
    // Moves in four equal steps with a frame after each: a 300 px drag goes 75 px at a time. Down
    // shares its frame with the first move.
    void Drag(Vec2 from, Vec2 to) {
        events.InjectPointer(PointerAction::Down, from);
        for (int i = 1; i <= 4; ++i) Pointer(PointerAction::Move, Lerp(from, to, i / 4.0f));
        Pointer(PointerAction::Up, to);
    }
};

constexpr Vec2 kRowPoint{624, 1344 - 400 + 100};  // centre of the first row

TEST_F(UiScrollViewTest, DragOnARowScrollsClampedAndCancelsItsClick) {
    Drag(kRowPoint, kRowPoint + Vec2{0, -300});  // finger up: the list moves up
    // The list follows the full 300 px of travel; the drag threshold is not taken off.
    EXPECT_NEAR(ContentY(), 300, 1e-3f);
    EXPECT_EQ(rowClicks, 0);
    EXPECT_FALSE(row->IsPressed());

    // Past the end: the list stops with its bottom on the viewport's bottom (2000 - 800).
    Drag({624, 1600}, {624, 200});
    // From 300, the 1400 px drag would reach 1700 and is held at 1200. The next one, 1500 px the
    // other way, would reach -300 and is held at 0.
    EXPECT_NEAR(ContentY(), 1200, 1e-3f);
    Drag({624, 1000}, {624, 2500});
    EXPECT_NEAR(ContentY(), 0, 1e-3f);

    // The part of the list outside the viewport is neither hit nor clicked.
    const Vec2 farRowOnScreen{624, 1344 - 400 + 1500};
    EXPECT_EQ(HitNames(farRowOnScreen), (std::vector<std::string>{}));
    Tap(kRowPoint);
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(UiScrollViewTest, DisabledScrollViewDoesNotScroll) {
    // What a hold-to-buy row does on press: switch scrolling off until release.
    row->onPress.AddListener([this] { scroll->SetEnabled(false); });
    // The press is handled before a drag can begin, so switching off in onPress stops this very
    // gesture. The release then switches scrolling back on.
    row->onRelease.AddListener([this] { scroll->SetEnabled(true); });
    Drag(kRowPoint, kRowPoint + Vec2{0, -300});
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
    EXPECT_TRUE(scroll->enabled());

    scroll->SetEnabled(false);
    // Starts at y 1600, below the row (944 to 1144), so the row's listeners do not run and the
    // view stays disabled.
    Drag({624, 1600}, {624, 1000});
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
}

TEST_F(UiScrollViewTest, FlickGlidesOnWithInertiaAndComesToRest) {
    scroll->inertia = true;
    events.InjectPointer(PointerAction::Down, {624, 1600});
    // Five moves of 40 px, one per frame, give the list an upward speed, and the release comes at
    // the last position.
    for (int i = 1; i <= 5; ++i) Pointer(PointerAction::Move, {624, 1600.0f - 40 * i});
    Pointer(PointerAction::Up, {624, 1400});
    const float released = ContentY();
    EXPECT_GT(scroll->velocity().y, 0);
    for (int i = 0; i < 240; ++i) ui.Frame();
    EXPECT_GT(ContentY(), released);
    EXPECT_LE(ContentY(), 1200 + 1e-3f);
    // Exactly 0, not merely small: after these 240 frames the glide must have ended instead of
    // fading on without end.
    EXPECT_EQ(scroll->velocity().y, 0);
}

}  // namespace
