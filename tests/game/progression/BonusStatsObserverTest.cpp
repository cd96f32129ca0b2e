/*
 * Checks a display that follows the player's damage, health and coin bonuses and rewrites the
 * matching text as soon as a value is set. The fixture builds the display by hand on the menu
 * scene, and the tests then drive it only through the player's values. Stepping the scene matters
 * for the scale animation and the removal of the display, not for the texts.
 */
#include "game/progression/BonusStatsObserver.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/flow/MenusFixture.h"

#include <gtest/gtest.h>

using namespace Vornik;

namespace {

// The menu scene's player with a bonus display built beside it.
class BonusStatsObserverTest : public flowtest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Begin();
        p = VnBehaviour::PLAYER.Get();
        engine::GameObject* o = scene.world->CreateObject("bonuses", scene.world->Find("Canvas"));
        // The object stays off while its texts and rects are assigned, so the component first
        // becomes active with its references in place.
        o->SetActive(false);
        display = o->AddComponent<BonusStatsObserver>();
        // The last two parameters are references to the display's own fields, so each call both
        // builds a row and wires it.
        auto row = [&](const char* name, engine::Ref<engine::Text>& text,
                       engine::Ref<engine::RectTransform>& rect) {
            engine::GameObject* r = scene.world->CreateObject(name, o);
            rect = r->AddComponent<engine::RectTransform>();
            engine::GameObject* t = scene.world->CreateObject("text", r);
            t->AddComponent<engine::RectTransform>();
            text = t->AddComponent<engine::Text>();
        };
        row("dmg", display->tDMG, display->rtDMG);
        row("health", display->tHealth, display->rtHealth);
        row("coin", display->tCoin, display->rtCoin);
        o->SetActive(true);
        scene.Step();
    }
    Player* p = nullptr;
    BonusStatsObserver* display = nullptr;
};

TEST_F(BonusStatsObserverTest, EachBonusShowsItsPercentAndPunchesWhenItChanges) {
    EXPECT_EQ(display->tDMG.Get()->text(), "0%");
    EXPECT_EQ(display->tHealth.Get()->text(), "0%");
    EXPECT_EQ(display->tCoin.Get()->text(), "0%");

    p->bonusDMG.setValue(10);
    EXPECT_EQ(display->tDMG.Get()->text(), "10%");
    EXPECT_EQ(display->tHealth.Get()->text(), "0%");
    scene.StepSeconds(0.1f);
    engine::GameObject* dmg = display->tDMG.Get()->gameObject();
    EXPECT_NE(dmg->localScale().x, 1.0f);  // mid-punch
    EXPECT_EQ(display->tHealth.Get()->gameObject()->localScale().x, 1.0f);
    // Together with the 0.1 s above this makes 0.6 s, by which time the punch must have ended at
    // the normal scale.
    scene.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(dmg->localScale().x, 1.0f);

    // One decimal at most is shown: 12.345 reads 12.3 and 2.5 stays whole, while 10 and 0 carry no
    // decimal.
    p->bonusHP.setValue(2.5f);
    p->bonusCoins.setValue(12.345f);
    p->bonusDMG.setValue(0);
    EXPECT_EQ(display->tHealth.Get()->text(), "2.5%");
    EXPECT_EQ(display->tCoin.Get()->text(), "12.3%");
    EXPECT_EQ(display->tDMG.Get()->text(), "0%");
}

TEST_F(BonusStatsObserverTest, AChangeAfterTheDisplayIsGoneReachesNothing) {
    scene.world->Destroy(display->gameObject());
    scene.Step();
    p->bonusDMG.setValue(5);  // the listener died with its component
    EXPECT_FLOAT_EQ(p->bonusDMG.value(), 5);
}

}  // namespace
