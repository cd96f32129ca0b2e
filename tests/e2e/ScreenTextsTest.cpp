// Every text on every tab and pop-up of the shipped game, in both languages, at the default screen
// size: it fits its box, it is in the player's language, and a language change rewrites it at once.
#include "app/Program.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/collection/BBuySkin.h"
#include "game/collection/UIWeapon.h"
#include "game/collection/WeaponsList.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/Tab.h"
#include "game/framework/BigNumberFormatter.h"
#include "game/framework/DataManager.h"
#include "game/level/Map.h"
#include "game/meta/NoGemPopup.h"
#include "game/progression/Player.h"
#include "game/services/I18nManager.h"
#include "game/services/SettingManager.h"
#include "game/services/VnManager.h"
#include "support/DriverSessionTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using Vornik::VnBehaviour;

namespace {

// Pixels a line may pass its box by before it reads as spilling (anti-aliased edges, rounding).
constexpr float kSlackPx = 2;

class ScreenTextsTest : public testsupport::DriverSessionTest {
protected:
    void SetUp() override {
        DriverSessionTest::SetUp();
        Advance(0.2);
        // A player far enough on that every tab is open and every card has something to show.
        Vornik::DataManager* data = VnBehaviour::DATAMANAGER.Get();
        data->SetInt(Vornik::DataManager::LEVEL, 600);
        for (const char* key : {"TabInvocation", "TabShop", "TabMerge", "Butcher"}) data->SetBool(key, true);
        for (const char* key : {"LevelButcher", "LevelHorde", "LevelDevilJ"}) data->SetInt(key, 1);
        VnBehaviour::PLAYER.Get()->AddGems(50);
        for (auto& t : Hud()->tabs)
            if (Vornik::Tab* tab = t.Get()) tab->CheckLock();
        Advance(0.2);
    }

    static Vornik::MenuGame* Hud() { return VnBehaviour::GAME.Get()->menuGame.Get(); }
    static Vornik::Toolbelt::VnManager* Services() { return Vornik::Toolbelt::VnManager::instance.Get(); }
    engine::World& World() { return session.program().world(); }

    void ForEachShownText(const std::function<void(engine::Text&)>& f) {
        std::vector<engine::Text*> texts;
        for (size_t i = 0; i < World().rootCount(); ++i)
            for (engine::Text* t : World().root(i)->GetComponentsInChildren<engine::Text>())
                texts.push_back(t);
        const engine::Vec2 screen{624, 1344};
        for (engine::Text* t : texts) {
            if (!t->IsActiveAndEnabled() || t->VisibleText().empty() || t->color.a <= 0) continue;
            const auto* rect = t->gameObject()->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            const engine::Rect r = rect->ScreenRect();
            // Scrolled out of sight: not on screen, nothing to read.
            const engine::Vec2 c = r.Center();
            if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;
            f(*t);
        }
    }

    // The texts on screen that spill out of their box, each with its size against the box's.
    std::vector<std::string> Overflows(const std::string& where) {
        std::vector<std::string> out;
        ForEachShownText([&](engine::Text& t) {
            const auto* rect = t.gameObject()->GetComponent<engine::RectTransform>();
            const engine::Rect r = rect->ScreenRect();
            const engine::Vec2 ppu = rect->PixelsPerUnit();
            engine::Vec2 need;
            if (ppu.x <= 0 || !t.DrawnSize(need)) return;
            const float w = need.x * ppu.x, h = need.y * ppu.y;
            // One line may stand a little taller than a tight box; more lines than the box holds,
            // or a line wider than it, spill.
            const float lineLimit = std::max(r.h, t.fontSize() * ppu.y * 1.25f);
            if (w > r.w + kSlackPx || h > lineLimit + kSlackPx) {
                std::ostringstream s;
                s << where << ": " << t.gameObject()->Path() << " \"" << t.VisibleText() << "\" needs " << w
                  << "x" << h << " px in " << r.w << "x" << r.h;
                out.push_back(s.str());
            }
        });
        return out;
    }

    // Every screen a player reaches from the HUD: each tab, then the pop-ups over it.
    void ForEachScreen(const std::function<void(const std::string&)>& f) {
        Vornik::MenuGame* hud = Hud();
        for (size_t i = 0; i < hud->tabs.size(); ++i) {
            hud->ActivateTab(hud->tabs[i].Get());
            Advance(0.5);
            f("tab " + hud->tabs[i].Get()->gameObject()->name());
        }
        Services()->settingManager()->Show();
        Advance(0.5);
        f("settings");
        Services()->settingManager()->Hide();
        hud->noGemPopup.Get()->Init(-25);
        Advance(0.6);
        f("missing gems");
        hud->noGemPopup.Get()->gameObject()->SetActive(false);
        hud->OpenPopUpShop();
        Advance(0.6);
        f("shop offer");
        if (engine::GameObject* p = hud->popupShop.Get()) p->SetActive(false);
        Click("**/dailyMission/bMenu");
        Advance(0.6);
        f("daily missions");
        Click("**/MenuDailyMissions/bClose");
        Advance(0.3);
        // A win just under a tier's level: the win menu with the tier's pop-up over it.
        Vornik::Game* game = VnBehaviour::GAME.Get();
        VnBehaviour::DATAMANAGER.Get()->SetInt(Vornik::DataManager::LEVEL, 499);
        game->Win();
        Advance(1.0);
        f("win and tier");
        Advance(6);
        game->Lose();
        Advance(0.6);
        f("lose");
        Advance(6);
    }
};

TEST_F(ScreenTextsTest, EveryTextOnEveryScreenFitsItsBoxInBothLanguages) {
    std::vector<std::string> problems;
    for (const char* language : {"en", "fr"}) {
        ASSERT_TRUE(Services()->i18nManager()->SetLanguage(language));
        int shot = 0;
        ForEachScreen([&](const std::string& where) {
            for (const std::string& p : Overflows(std::string(language) + " " + where)) problems.push_back(p);
            // A real picture of each screen, so a failure can be looked at.
            std::string error;
            const std::string png =
                (session.dir().Path() / (std::string(language) + "-" + std::to_string(shot++) + ".png"))
                    .string();
            EXPECT_TRUE(session.program().Screenshot(png, error)) << error;
        });
    }
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

// After a switch to French, no text on screen is still one of the English texts that French words
// differently (placeholders match anything), on any screen; and back again.
TEST_F(ScreenTextsTest, ALanguageChangeRewritesEveryTextInTheSameFrame) {
    auto table = [](const char* code) {
        std::ifstream in(std::string(VORNIK_DEFAULT_CONTENT_DIR) + "/Strings/" + code + ".json");
        return nlohmann::json::parse(in)["strings"];
    };
    const nlohmann::json en = table("en"), fr = table("fr");
    auto patterns = [](const nlohmann::json& from, const nlohmann::json& other) {
        std::vector<std::pair<std::string, std::regex>> out;
        for (const auto& [id, text] : from.items()) {
            const std::string s = text.get<std::string>();
            if (!other.contains(id) || other[id] == text ||
                s.find_first_not_of("{}0123456789 ") == std::string::npos)
                continue;
            std::string rx;
            for (size_t i = 0; i < s.size(); ++i) {
                if (s[i] == '{' && i + 2 < s.size() && s[i + 2] == '}') {
                    rx += ".*";
                    i += 2;
                } else if (std::string("\\^$.|?*+()[]{}").find(s[i]) != std::string::npos) {
                    rx += std::string("\\") + s[i];
                } else {
                    rx += s[i];
                }
            }
            out.emplace_back(id, std::regex(rx));
        }
        return out;
    };
    const auto english = patterns(en, fr), french = patterns(fr, en);
    Vornik::Toolbelt::I18nManager* i18n = Services()->i18nManager();
    std::vector<std::string> stale;
    ForEachScreen([&](const std::string& where) {
        for (const auto& [code, words] : {std::pair{"fr", &english}, std::pair{"en", &french}}) {
            i18n->SetLanguage(code);  // no frame runs in between
            ForEachShownText([&](engine::Text& t) {
                const std::string shown = t.VisibleText();
                for (const auto& [id, rx] : *words)
                    if (std::regex_match(shown, rx))
                        stale.push_back(std::string(code) + " " + where + ": " + t.gameObject()->Path() +
                                        " still says \"" + shown + "\" (" + id + ")");
            });
        }
    });
    for (const std::string& s : stale) ADD_FAILURE() << s;
}

}  // namespace

namespace {

std::string Shown(const std::string& path) {
    engine::GameObject* o = VnBehaviour::GAME.Get()->world().Find(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->VisibleText() : std::string("<no text at " + path + ">");
}

// A stat reads without float noise: at most one decimal, a notation suffix or a percent sign.
bool Readable(const std::string& s) {
    return std::regex_match(s, std::regex(R"(\+?-?\d{1,3}(\.\d)?([A-Za-z]{1,2}|%)?|\+?\d\.\d\d%)"));
}

// What the player reads changes in the very frame its source does: a skin put on, a weapon card
// levelled, a big purse; and the stat rows never show float noise.
TEST_F(ScreenTextsTest, StatRowsCardsAndCountersAreCurrentTheFrameTheirSourceChanges) {
    Vornik::MenuGame* hud = Hud();
    hud->ActivateTab(hud->tabs[0].Get());
    Advance(0.3);
    const std::string damageRow = "**/UpDamage/tStats", lifeRow = "**/UpLifePoints/tStats";
    const std::string before = Shown(damageRow);
    for (const char* row : {"**/UpDamage/tStats", "**/UpLifePoints/tStats", "**/UpRegen/tStats",
                            "**/UpAttackSpeed/tStats", "**/UpCritical/tStats", "**/UpCriticalDmg/tStats"})
        EXPECT_TRUE(Readable(Shown(row))) << row << ": " << Shown(row);

    // The golden skin adds damage: the row says so on the next frame, as the player's number does.
    Vornik::Player* p = VnBehaviour::PLAYER.Get();
    const float damageBefore = p->damages;
    VnBehaviour::DATAMANAGER.Get()->UnlockSkin("Golden");
    Vornik::BBuySkin* buy = nullptr;
    for (size_t i = 0; i < World().rootCount(); ++i)
        for (Vornik::BBuySkin* b : World().root(i)->GetComponentsInChildren<Vornik::BBuySkin>(true))
            if (b->skinNameID == "Golden") buy = b;
    ASSERT_NE(buy, nullptr);
    buy->EquipSkin();
    session.program().Step(vornikapp::Program::kHeadlessStep);
    ASSERT_GT(p->damages, damageBefore);
    EXPECT_NE(Shown(damageRow), before);
    EXPECT_EQ(Shown(damageRow), Vornik::BigNumberFormatter::FormatAmount(p->damages));
    EXPECT_TRUE(Readable(Shown(damageRow))) << Shown(damageRow);

    // A weapon card shows its new level the frame it is levelled.
    hud->ActivateTab(hud->tabs[1].Get());
    Advance(0.3);
    Vornik::UIWeapon* bat = hud->weaponList.Get()->Card("Bat");
    ASSERT_NE(bat, nullptr);
    for (int i = 0; i < 3; ++i) bat->AddWeapon();
    EXPECT_EQ(Shown("**/MenuWeapon/scrollRect/content/Bat/tLevel"), "LV.1");
    bat->Upgrade();
    EXPECT_EQ(Shown("**/MenuWeapon/scrollRect/content/Bat/tLevel"), "LV.2");

    // Coins in the top bar: a thousandfold purse reads with its suffix, in the notation chosen.
    p->AddCoins(Vornik::BigNumber(1.5, 45));
    session.program().Step(vornikapp::Program::kHeadlessStep);
    EXPECT_EQ(Shown("**/TopBar/CoinsPill/tCoins"), Vornik::BigNumberFormatter::Format(p->Coins()));
    EXPECT_NE(Shown("**/TopBar/CoinsPill/tCoins").find("aa"), std::string::npos);
}

// The notation button cycles letters, scientific and engineering: every number on screen changes
// in the same frame, and the choice is saved.
TEST_F(ScreenTextsTest, TheNotationSettingRewritesEveryNumberAtOnceAndIsSaved) {
    Vornik::Player* p = VnBehaviour::PLAYER.Get();
    p->AddCoins(Vornik::BigNumber(15, 45));
    Advance(0.1);
    const std::string coins = "**/TopBar/CoinsPill/tCoins";
    EXPECT_EQ(Shown(coins).substr(Shown(coins).size() - 2), "aa");
    Services()->settingManager()->Show();
    Advance(0.2);
    struct Step {
        const char* sample;
        int stored;
    } steps[] = {{"1.50e46", 1}, {"15.0e45", 2}, {"15.0aa", 0}};
    for (const Step& s : steps) {
        Click("**/SettingsPanel/content/panelBts/bNotation");
        // No frame has run since the click was handled: the texts changed with it.
        EXPECT_EQ(Shown("**/bNotation/tNotation"), s.sample);
        EXPECT_EQ(Shown(coins), Vornik::BigNumberFormatter::Format(p->Coins())) << s.sample;
        EXPECT_EQ(Store("NOTATION"), s.stored);
    }
    Click("**/SettingsPanel/content/panelBts/bNotation");
    EXPECT_NE(Shown(coins).find('e'), std::string::npos) << Shown(coins);
    Vornik::BigNumberFormatter::SetNotation(Vornik::Notation::Letters);  // the process outlives the test
}

// During a challenge the top bar names it and its own level; a lost one is replayed by Retry.
TEST_F(ScreenTextsTest, AChallengeIsNamedInTheTopBarAndRetryReplaysIt) {
    VnBehaviour::DATAMANAGER.Get()->SetInt("LevelButcher", 3);
    Vornik::MenuGame* hud = Hud();
    hud->ActivateTab(hud->tabs[6].Get());
    Advance(0.3);
    Click("**/Butcher/bChallenge");
    Advance(2.5);
    EXPECT_EQ(Shown("**/TopBar/tLevel"), "The Butcher · Level 3");
    Services()->i18nManager()->SetLanguage("fr");
    EXPECT_EQ(Shown("**/TopBar/tLevel"), "Le Boucher · Niveau 3");
    Services()->i18nManager()->SetLanguage("en");
    VnBehaviour::GAME.Get()->Lose();
    Advance(0.5);
    Click("**/MenuLose/bRetry");
    Advance(2.5);
    EXPECT_EQ(Shown("**/TopBar/tLevel"), "The Butcher · Level 3");
    EXPECT_EQ(VnBehaviour::GAME.Get()->map()->challengerKey, "Butcher");
}

}  // namespace
