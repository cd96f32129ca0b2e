/*
 * Puts pop-ups through a queue that shows one at a time, and checks who gets the screen next.
 * Tests ask for activation with a priority, then close the pop-up on screen by deactivating it,
 * through `Back` or by destroying it, and compare the names still visible. The win menu goes
 * through the same queue and covers what was there. Some handovers happen at once and others need
 * a frame, so the places where the scene is stepped matter.
 */
#include "game/flow/PopupQueue.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vornik;

namespace {

class PopupQueueTest : public flowtest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The queue is added to the game's own object, so the base `SetUp` must have found `game`
        // first. It is in place before `Begin` runs the first frame.
        queue = game->gameObject()->AddComponent<PopupQueue>();
    }

    // A pop-up shown by activating its object, authored inactive as the scene's are.
    engine::GameObject* Popup(const std::string& name) {
        engine::GameObject* o = scene.world->CreateObject(name, scene.world->Find("Canvas"));
        // Inactive from the start, so that a test pop-up becomes visible through the queue and not
        // by being created.
        o->SetActive(false);
        popups.push_back(o);
        return o;
    }

    // Names of the test pop-ups on screen.
    std::vector<std::string> OnScreen() const {
        std::vector<std::string> names;
        for (const engine::Ref<engine::GameObject>& p : popups)
            if (p && p->activeInHierarchy()) names.push_back(p->name());
        return names;
    }

    PopupQueue* queue = nullptr;
    std::vector<engine::Ref<engine::GameObject>> popups;
};

using Names = std::vector<std::string>;

TEST_F(PopupQueueTest, SeveralAskedInOneFrameShowOneAtATimeByPriorityThenByTurn) {
    Begin();
    engine::GameObject* offer = Popup("offer");
    engine::GameObject* tier = Popup("tier");
    engine::GameObject* gems = Popup("gems");
    engine::GameObject* secondOffer = Popup("secondOffer");
    engine::GameObject* welcome = Popup("welcome");
    // Asked while the screen is free, so it is shown at once. The later requests outrank it or
    // equal it, but don't push it off.
    queue->RequestActivation(offer, PopupPriority::ShopOffer);
    queue->RequestActivation(tier, PopupPriority::TierUnlocked);
    queue->RequestActivation(secondOffer, PopupPriority::ShopOffer);
    queue->RequestActivation(gems, PopupPriority::MissingGems);
    queue->RequestActivation(welcome, PopupPriority::WelcomeBack);
    queue->RequestActivation(gems, PopupPriority::MissingGems);  // asked twice: still one turn
    scene.Step();

    // The first had the screen to itself; the rest wait, highest first, equals in asking order.
    const Names afterEachClose[] = {{"offer"}, {"welcome"}, {"gems"}, {"tier"}, {"secondOffer"}, {}};
    for (const Names& expected : afterEachClose) {
        EXPECT_EQ(OnScreen(), expected);
        if (expected.empty()) break;
        // Each closes the way its own close button does: by deactivating itself.
        engine::GameObject* shown = queue->Current();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name(), expected.front());
        shown->SetActive(false);
        scene.Step();
    }
    EXPECT_EQ(queue->Current(), nullptr);
    EXPECT_EQ(queue->WaitingCount(), 0u);
}

TEST_F(PopupQueueTest, TheWinMenuTakesTheScreenAndWhatItCoveredComesBackAfter) {
    data->SetBool(MenuWin::FIRST_WEAPON, true);
    Begin();
    engine::GameObject* daily = Popup("daily");
    engine::GameObject* offer = Popup("offer");
    queue->RequestActivation(daily, PopupPriority::DailyMissions);
    queue->RequestActivation(offer, PopupPriority::ShopOffer);
    // The win menu becomes the queue's current entry, and `daily` is hidden although it hasn't
    // been closed.
    game->Win();
    EXPECT_TRUE(win->gameObject()->activeSelf());
    EXPECT_EQ(OnScreen(), Names{}) << "nothing is drawn under or over the win menu";
    EXPECT_EQ(queue->Current(), win->gameObject());

    // Asked while the menu is up, a pop-up waits for it.
    engine::GameObject* gems = Popup("gems");
    queue->RequestActivation(gems, PopupPriority::MissingGems);
    EXPECT_EQ(OnScreen(), Names{});

    scene.StepSeconds(MenuWin::kReturnDelay + 0.2f);
    ASSERT_FALSE(win->gameObject()->activeSelf());
    EXPECT_EQ(OnScreen(), Names{"daily"}) << "the covered one comes back first";
    daily->SetActive(false);
    // No frame is stepped between these closes: deactivating the shown pop-up brings up the next
    // one within the same call. `gems` goes before `offer` by priority, though it was asked for
    // later.
    EXPECT_EQ(OnScreen(), Names{"gems"});
    gems->SetActive(false);
    EXPECT_EQ(OnScreen(), Names{"offer"});
}

TEST_F(PopupQueueTest, DestroyedPopupsLoseTheirTurnAndTheBackKeyClosesTheOneOnScreen) {
    Begin();
    EXPECT_FALSE(queue->Back()) << "nothing to close on the bare HUD";
    engine::GameObject* first = Popup("first");
    engine::GameObject* gone = Popup("gone");
    engine::GameObject* last = Popup("last");
    int backs = 0;
    // The callback is what `Back` runs for this pop-up, and closing it is then the callback's own
    // job. The others are asked for without one, and `Back` closes those itself.
    queue->RequestActivation(first, PopupPriority::ShopOffer, [&backs, first] {
        ++backs;
        first->SetActive(false);
    });
    // Outranks `last`, so it would be next if it weren't destroyed while waiting.
    queue->RequestActivation(gone, PopupPriority::WelcomeBack);
    queue->RequestActivation(last, PopupPriority::ShopOffer);
    scene.world->Destroy(gone);
    scene.Step();

    EXPECT_TRUE(queue->Back());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(OnScreen(), Names{"last"});
    // One destroyed while on screen hands over at the end of its frame.
    scene.world->Destroy(last);
    engine::GameObject* next = Popup("next");
    queue->RequestActivation(next, PopupPriority::ShopOffer);
    // The destroyed pop-up still holds the screen until its frame ends, so the new request has to
    // wait.
    EXPECT_FALSE(next->activeSelf());
    scene.Step(2);
    EXPECT_EQ(OnScreen(), Names{"next"});
    EXPECT_TRUE(queue->Back());
    EXPECT_EQ(OnScreen(), Names{});
    EXPECT_EQ(queue->Current(), nullptr);

    // One shown inside a hidden panel is closed all the same when it switches itself off.
    engine::GameObject* panel = scene.world->CreateObject("panel", scene.world->Find("Canvas"));
    panel->SetActive(false);
    engine::GameObject* inner = scene.world->CreateObject("inner", panel);
    engine::GameObject* after = Popup("after");
    queue->RequestActivation(inner, PopupPriority::ShopOffer);
    queue->RequestActivation(after, PopupPriority::ShopOffer);
    // `inner` holds the turn although its hidden panel keeps it from being visible. Its closing
    // therefore has to be noticed from its own active flag, or `after` would wait for good.
    ASSERT_EQ(queue->Current(), inner);
    inner->SetActive(false);
    scene.Step();
    EXPECT_EQ(OnScreen(), Names{"after"});
}

}  // namespace
