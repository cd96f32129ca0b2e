/*
 * Checks what each skin button shows and allows, and what a click does to the gems, the saved
 * skin, the hero's shape and his damage. Values that must exist at start-up are put into the store
 * before Load; later changes go through the data. In these tests Knight costs 100 gems and adds
 * damage, Plain is the default look, and Ghost is a button whose name matches no skin.
 */
#include "game/collection/BBuySkin.h"

#include "engine/scene2d/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/collection/SkinPreview.h"
#include "game/meta/NoGemPopup.h"
#include "tests/game/meta/ShopFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vornik;

namespace {

class SkinsTest : public shoptest::ShopFixture {
protected:
    // The price label doubles as the state: a price such as "100" when not owned, then "Tap to
    // equip" or "Equipped".
    std::string State(const std::string& id) const { return Skin(id)->tPrice.Get()->text(); }
    bool Clickable(const std::string& id) const { return Skin(id)->bBuy.Get()->interactable(); }
    // Tells which look is worn: Shapes/BenchFighter is the hero's plain one, Shapes/TestFlag the
    // knight's.
    std::string HeroBody() const { return Hero()->body.Get()->shape.path; }
};

TEST_F(SkinsTest, AFreshInstallOwnsAndWearsTheDefaultSkinAndListsTheOthers) {
    // Taken before Load, because Ghost's error is logged while the scene comes up.
    const int64_t mark = engine::Log::LastIndex();
    Load();
    EXPECT_TRUE(data->IsSkinUnlocked("Plain"));
    // Ownership of the default skin is written to the store, not just assumed in memory.
    EXPECT_TRUE(scene.store().GetInt("Plain_Unlocked1") != 0);
    EXPECT_EQ(data->GetSkinNameSaved(), "Plain");
    EXPECT_EQ(State("Plain"), "Equipped");
    EXPECT_FALSE(Clickable("Plain"));
    EXPECT_TRUE(Skin("Plain")->OwnedIcon.Get()->activeSelf());

    BBuySkin* knight = Skin("Knight");
    EXPECT_EQ(State("Knight"), "100");
    EXPECT_TRUE(Clickable("Knight"));
    EXPECT_FALSE(knight->OwnedIcon.Get()->activeSelf());
    EXPECT_EQ(knight->tTitle.Get()->text(), "Sir Knight");
    const engine::UiImage* body = knight->skinPreview()->body.Get();
    EXPECT_EQ(body->sprite.path, "Shapes/TestFlag");
    EXPECT_EQ(body->part, "body");

    // A button naming no skin keeps what the scene gave it, and says why.
    EXPECT_EQ(Skin("Ghost")->tTitle.Get()->text(), "Ghost title");
    EXPECT_EQ(Skin("Ghost")->skinPreview()->body.Get()->sprite.path, "Shapes/TabOpen");
    bool logged = false;
    // Loading may log other lines as well, so the whole range is searched for this one.
    for (const engine::LogLine& l : engine::Log::Since(mark))
        logged |= l.text == "Cant find any skin with skinNameID : Ghost";
    EXPECT_TRUE(logged);
}

TEST_F(SkinsTest, BuyingASkinPaysOnceWearsItAndItsModifiersMakeTheHeroStronger) {
    scene.store().SetInt("Gems1", 150);
    Load();
    EXPECT_FLOAT_EQ(player->damages, 2.0f);
    Skin("Knight")->bBuy.Get()->Click();
    // 150 − 100 = 50, and the same click also equips the skin.
    EXPECT_EQ(player->Gems(), 50);
    EXPECT_TRUE(data->IsSkinUnlocked("Knight"));
    EXPECT_EQ(data->GetSkinNameSaved(), "Knight");
    EXPECT_EQ(HeroBody(), "Shapes/TestFlag");
    // 2 × 1.5 = 3.
    EXPECT_FLOAT_EQ(player->damages, 3.0f);  // +50% damage
    EXPECT_EQ(State("Knight"), "Equipped");
    EXPECT_FALSE(Clickable("Knight"));
    EXPECT_EQ(Skin("Knight")->bBuy.Get()->gameObject()->GetComponent<engine::UiImage>()->color,
              Skin("Knight")->btSelected);
    // Every button follows: the one worn before now offers to be equipped again.
    EXPECT_EQ(State("Plain"), "Tap to equip");
    EXPECT_TRUE(Clickable("Plain"));
    EXPECT_EQ(Skin("Plain")->bBuy.Get()->gameObject()->GetComponent<engine::UiImage>()->color,
              Skin("Plain")->btOwned);

    // Back to the plain look: its (empty) modifiers replace the knight's, and owning is free.
    Skin("Plain")->bBuy.Get()->Click();
    // The damage falls from 3 back to 2, so a skin's modifiers are taken off when another is worn
    // and do not pile up.
    EXPECT_FLOAT_EQ(player->damages, 2.0f);
    EXPECT_EQ(HeroBody(), "Shapes/BenchFighter");
    EXPECT_EQ(State("Knight"), "Tap to equip");
    Skin("Knight")->bBuy.Get()->Click();
    // The 50 gems left could not pay the price of 100 again, so this click can only be equipping
    // an owned skin.
    EXPECT_EQ(player->Gems(), 50);
    EXPECT_FLOAT_EQ(player->damages, 3.0f);
}

TEST_F(SkinsTest, WithoutTheGemsOrWithoutATemplateNothingIsTakenOrGiven) {
    scene.store().SetInt("Gems1", 30);
    Load();
    Skin("Knight")->bBuy.Get()->Click();
    EXPECT_EQ(player->Gems(), 30);
    EXPECT_FALSE(data->IsSkinUnlocked("Knight"));
    EXPECT_EQ(data->GetSkinNameSaved(), "Plain");
    // 100 − 30 = 70: the popup names the shortfall, not the price.
    EXPECT_EQ(game->menuGame.Get()->noGemPopup.Get()->text.Get()->text(), "You need 70 more gems!");

    data->SetInt(Player::GEMS, 100);
    // Marked after Load, so the error Ghost logged at start-up is not counted with the one from
    // the click.
    const int64_t mark = engine::Log::LastIndex();
    Skin("Ghost")->bBuy.Get()->Click();
    EXPECT_EQ(player->Gems(), 100);
    EXPECT_FALSE(data->IsSkinUnlocked("Ghost"));
    EXPECT_EQ(ErrorsSince(mark), 1);
}

TEST_F(SkinsTest, TheSavedSkinIsWornAfterARestartAndTheDefaultButtonLeavesIt) {
    // Owning a skin and wearing it are saved under separate keys, and a restart with Knight on
    // needs both.
    scene.store().SetInt("Knight_Unlocked1", 1);
    scene.store().SetString("SkinSave1", "Knight");
    Load();
    scene.Step();
    EXPECT_EQ(data->GetSkinNameSaved(), "Knight");
    EXPECT_EQ(HeroBody(), "Shapes/TestFlag");
    // The modifiers come back with the saved skin, not only on a click: 2 plus 50% is 3.
    EXPECT_FLOAT_EQ(player->damages, 3.0f);
    EXPECT_EQ(State("Knight"), "Equipped");
    EXPECT_EQ(State("Plain"), "Tap to equip");
}

TEST_F(SkinsTest, ASavedNameThatNoSkinHasLeavesTheHerosLookWithALoggedError) {
    // A damaged save, or a name shaped like a path to another template.
    scene.store().SetString("SkinSave1", "../Shop/Knight");
    // Marked before Load, since the saved name is looked up during start-up.
    const int64_t mark = engine::Log::LastIndex();
    Load();
    scene.Step();
    // The name must not be followed as a path: the hero keeps his own shape and the base damage of
    // 2.
    EXPECT_EQ(HeroBody(), "Shapes/BenchFighter");
    EXPECT_FLOAT_EQ(player->damages, 2.0f);
    bool logged = false;
    // The message carries the saved name unchanged, which shows what was looked up.
    for (const engine::LogLine& l : engine::Log::Since(mark))
        logged |= l.text == "Cant find any skin with skinNameID : ../Shop/Knight";
    EXPECT_TRUE(logged);
}

}  // namespace
