/*
 * Turns the menus and the HUD into JSON. AddFlowState starts at the registered game and works down
 * through its HUD to the shop, tabs, challenges and daily missions, with small helpers that turn a
 * missing text into null and a hidden menu into false. The order matters at the top: without a
 * game nothing is written, and without a HUD only `menu` is. Below that, a missing part costs just
 * its own entry.
 */
#include "app/DriverFlow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/collection/ItemReward.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/MenuHome.h"
#include "game/flow/MenuLose.h"
#include "game/flow/MenuWin.h"
#include "game/flow/Tab.h"
#include "game/flow/UI_LevelProgressBar.h"
#include "game/framework/BigNumberFormatter.h"
#include "game/framework/DataManager.h"
#include "game/level/Map.h"
#include "game/meta/ButtonDailyMissions.h"
#include "game/meta/Challenge.h"
#include "game/meta/DailyDeals.h"
#include "game/meta/DailyMission.h"
#include "game/meta/ItemShop.h"
#include "game/meta/MenuChallenges.h"
#include "game/meta/MenuDailyMissions.h"
#include "game/meta/PopupOfflineGain.h"
#include "game/progression/BBoost.h"
#include "game/progression/Player.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace vornikapp {

namespace {

using json = nlohmann::json;

// Activity in the hierarchy is asked, so a menu that is switched on under a hidden parent does not
// count as shown.
bool Shown(const Vornik::AMenu* menu) {
    return menu && menu->gameObject()->activeInHierarchy();
}

// Null means there is no text object, which keeps it apart from a text that is there but blank.
json TextOf(const engine::Ref<engine::Text>& ref) {
    const engine::Text* t = ref.Get();
    return t ? json(t->VisibleText()) : json(nullptr);
}

std::string TabName(const Vornik::Tab& tab) {
    return tab.gameObject()->name();
}

// The daily missions panel: whether it is open, the HUD button's dot, the next reset and each
// mission in display order.
json DailiesState(const Vornik::Game& g, const Vornik::MenuGame& hud) {
    const Vornik::MenuDailyMissions* menu = g.menuDailyMissions.Get();
    if (!menu) return nullptr;
    const Vornik::ButtonDailyMissions* button = hud.dailyMission.Get();
    const engine::GameObject* dot = button ? button->iNotif.Get() : nullptr;
    std::vector<const Vornik::DailyMission*> shown;
    for (const engine::Ref<Vornik::DailyMission>& ref : menu->dailies())
        if (const Vornik::DailyMission* m = ref.Get()) shown.push_back(m);
    // Order follows the objects' places under their parent: missions listed with sibling indices
    // 2, 0, 1 come out as 0, 1, 2. Equal indices keep the list's order, which makes replies
    // repeatable.
    std::stable_sort(shown.begin(), shown.end(), [](const auto* a, const auto* b) {
        return a->gameObject()->siblingIndex() < b->gameObject()->siblingIndex();
    });
    json missions = json::array();
    // A mission counts as collected once its own object is switched off. The object's own flag is
    // used because a hidden parent would otherwise make every mission under it look collected.
    for (const Vornik::DailyMission* m : shown)
        missions.push_back({{"name", m->gameObject()->name()},
                            {"text", m->missionText},
                            {"progress", m->Progress()},
                            {"target", m->Target()},
                            {"complete", m->IsComplete()},
                            {"collected", !m->gameObject()->activeSelf()},
                            {"collectable", m->IsCollectable()},
                            {"reward", TextOf(m->tReward)}});
    return {{"open", button && button->isOpen()},
            {"dot", dot && dot->activeInHierarchy()},
            {"nextReset", engine::Clock::FormatIso(menu->resetTime())},
            {"missions", std::move(missions)}};
}

}  // namespace

void AddFlowState(engine::World& world, nlohmann::json& reply) {
    (void)world;  // the game's menus are reached through its registry
    Vornik::Game* g = Vornik::VnBehaviour::GAME.Get();
    if (!g) return;
    const char* menu = nullptr;
    // The first match wins: with both the win and home menus active the reply says Win.
    if (Shown(g->menuWin.Get()))
        menu = "Win";
    else if (Shown(g->menuLose.Get()))
        menu = "Lose";
    else if (Shown(g->menuHome.Get()))
        menu = "Home";
    reply["menu"] = menu ? json(menu) : json(nullptr);

    Vornik::MenuGame* hud = g->menuGame.Get();
    if (!hud) return;
    reply["loopShown"] = hud->loopShown();
    const engine::Button* next = hud->bNextLevel.Get();
    reply["nextLevelShown"] = next && next->gameObject()->activeInHierarchy();
    const engine::Animator* door = hud->menuDoor.Get();
    // This is the animator's flag, so it tells what the door was told to do, not how far its
    // motion has come.
    reply["doorClosed"] = door && door->GetBool(Vornik::MenuGame::DOOR_CLOSE);
    const engine::GameObject* popup = hud->popupShop.Get();
    reply["shopPopUp"] = popup && popup->activeInHierarchy();
    // Rewards start under the win menu and move into the HUD's layers: count them across the canvas.
    const engine::GameObject* canvas =
        hud->gameObject()->parent() ? hud->gameObject()->parent() : hud->gameObject();
    // The argument takes in inactive objects too, so a gain whose popup is closed is still
    // reported, with `shown` false. Just the first one found is used.
    const auto gains = canvas->GetComponentsInChildren<Vornik::PopupOfflineGain>(true);
    if (const Vornik::PopupOfflineGain* gain = gains.empty() ? nullptr : gains.front()) {
        const engine::GameObject* p = gain->popup.Get();
        reply["offlineGain"] = {
            {"shown", p && p->activeInHierarchy()},
            {"minutes", gain->minutesAway()},
            {"amount", {{"value", gain->amount().value}, {"exponent", gain->amount().exponent}}},
            {"amountText", Vornik::BigNumberFormatter::Format(gain->amount())}};
    } else {
        reply["offlineGain"] = nullptr;
    }
    // Null means no boost control exists; an idle one still gives an object with `active` false.
    if (const Vornik::BBoost* boost = hud->bBoost.Get()) {
        const engine::Button* b = boost->bBoost.Get();
        reply["boost"] = {{"active", boost->IsBoosting()},
                          {"secondsLeft", boost->TimeLeft()},
                          {"interactable", b && b->interactable()}};
    } else {
        reply["boost"] = nullptr;
    }
    // The shop's display copies stay where they are and are not counted.
    size_t onTheWay = 0;
    // Adding the negated flag counts the rewards that are not display copies: five found with two
    // display copies give 3.
    for (const Vornik::ItemReward* r : canvas->GetComponentsInChildren<Vornik::ItemReward>())
        onTheWay += !r->displayOnly;
    reply["rewardsOnTheWay"] = onTheWay;

    // The shop: the equipped skin, the day's deals (found even while the shop is closed) and the
    // player's derived numbers, which skins change.
    json shop = json::object();
    // `skin` is left out when there is no data manager, while `shop` itself is still written.
    if (const Vornik::DataManager* d = Vornik::VnBehaviour::DATAMANAGER.Get())
        shop["skin"] = d->GetSkinNameSaved();
    if (const auto* deals = hud->gameObject()->GetComponentInChildren<Vornik::DailyDeals>(true)) {
        json slots = json::array();
        // Empty references are skipped, so a place in this list need not match the place in
        // `dailyDeals`.
        for (const engine::Ref<Vornik::ItemShop>& ref : deals->dailyDeals)
            if (const Vornik::ItemShop* slot = ref.Get())
                slots.push_back({{"reward", engine::Templates::CleanName(slot->itemReward().ObjectName())},
                                 {"items", slot->nbItems},
                                 {"price", slot->gemPrices},
                                 {"bought", slot->bought},
                                 {"open", slot->IsOpen()}});
        shop["deals"] = slots;
        shop["countdown"] = TextOf(deals->countdown);
    }
    reply["shop"] = shop;
    if (const Vornik::Player* p = Vornik::VnBehaviour::PLAYER.Get())
        reply["player"] = {{"damages", p->damages},
                           {"lifePoints", p->lifePoints},
                           {"regen", p->regen},
                           {"attackSpeed", p->attackSpeed},
                           {"criticalChances", p->criticalChances}};

    const Vornik::UI_LevelProgressBar* bar = hud->levelProgressBar.Get();
    reply["hud"] = {{"coins", TextOf(hud->tCoins)},
                    {"gems", TextOf(hud->tGems)},
                    {"level", TextOf(hud->tLevel)},
                    {"profil", TextOf(hud->tProfilLevel)},
                    {"progress", bar ? json(bar->fill()) : json(nullptr)}};

    json tabs = json::array();
    for (const engine::Ref<Vornik::Tab>& ref : hud->tabs) {
        const Vornik::Tab* t = ref.Get();
        if (!t) {
            // A null entry holds the place, so `tabs[i]` in the reply stays tab i and the index in
            // `tab` can be used on it directly.
            tabs.push_back(nullptr);
            continue;
        }
        const engine::GameObject* badge = t->notifUp.Get();
        tabs.push_back({{"name", TabName(*t)},
                        {"locked", t->locked()},
                        {"open", t->isOpen()},
                        {"badge", badge && badge->activeInHierarchy()}});
    }
    reply["tabs"] = std::move(tabs);
    const int open = hud->OpenTabIndex();
    // A negative index means no open tab and must be ruled out before the cast, which would turn
    // -1 into a huge position.
    const Vornik::Tab* openTab = open >= 0 ? hud->tabs[static_cast<size_t>(open)].Get() : nullptr;
    reply["tab"] = openTab ? json{{"index", open}, {"name", TabName(*openTab)}} : json(nullptr);

    const Vornik::Map* map = g->map();
    // An empty key is read as no challenge, and gives null just as a missing map does.
    reply["challenge"] = map && !map->challengerKey.empty() ? json(map->challengerKey) : json(nullptr);
    json challenges = json::array();
    if (const Vornik::MenuChallenges* menu = hud->menuChallenges.Get())
        for (const Vornik::Challenge* c : menu->Challenges()) {
            // A challenge without a button still gets an entry, with `interactable` false.
            const engine::Button* b = c->bChallenge.Get();
            challenges.push_back({{"key", c->challengerKey},
                                  {"level", c->ChallengeLevel()},
                                  {"interactable", b && b->interactable()}});
        }
    reply["challenges"] = std::move(challenges);
    // Both pointers were checked at the top, which is what allows passing references here.
    reply["dailies"] = DailiesState(*g, *hud);
}

}  // namespace vornikapp
