#include "app/Autoplay.h"

#include "engine/core/GameObject.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiQuery.h"
#include "game/collection/BBuySkin.h"
#include "game/collection/Invocation.h"
#include "game/collection/RarityTier.h"
#include "game/collection/UIAlly.h"
#include "game/collection/UICard.h"
#include "game/collection/UIWeapon.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/MenuLose.h"
#include "game/flow/MenuPortals.h"
#include "game/flow/MenuWin.h"
#include "game/flow/Tab.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/framework/VnBehaviour.h"
#include "game/level/Map.h"
#include "game/merge/Chest.h"
#include "game/merge/Energy.h"
#include "game/merge/Generator.h"
#include "game/merge/Item.h"
#include "game/merge/ItemObserver.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeGrid.h"
#include "game/meta/ButtonDailyMissions.h"
#include "game/meta/Challenge.h"
#include "game/meta/DailyMission.h"
#include "game/meta/ItemShop.h"
#include "game/meta/MenuChallenges.h"
#include "game/meta/MenuShop.h"
#include "game/meta/Mission.h"
#include "game/progression/BBoost.h"
#include "game/progression/Player.h"
#include "game/progression/UpStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornikapp {

namespace {

using Vornik::VnBehaviour;
using States = Vornik::Game::States;

// Positions of the tabs in the HUD's list.
constexpr int kTabStats = 0;
constexpr int kTabWeapons = 1;
constexpr int kTabShop = 2;
constexpr int kTabAllies = 3;
constexpr int kTabSummons = 4;
constexpr int kTabMerge = 5;
constexpr int kTabChallenges = 6;
// The order of a round of visits: the shop before the summons, so a deal that opened is bought
// before the gems go on thirty-summons.
constexpr int kOtherTabs[] = {kTabWeapons, kTabAllies, kTabShop, kTabSummons, kTabMerge, kTabChallenges};
// Presses of a tab that did not open it (something unknown took them) before the round goes on to
// the next tab; the back key answers the cover between two of them.
constexpr int kTabPressTries = 3;
// A deal is worth its gems when a copy costs at most this many times a thirty-summon's price per
// prize: the copies are of one card, drawn from the better pool, not a random spread.
constexpr double kDealCopyWorth = 3.0;
// Presses in one visit of a tab before the bot goes back to the upgrades (scrolls count).
constexpr int kClicksPerVisit = 6;
// The boost is bought when the gems left hold this many of its price, at most once in this many
// game seconds.
constexpr int kBoostGemsMultiple = 4;
constexpr double kBoostGap = 900;
// Game seconds between two free advert summons.
constexpr double kFreeSummonGap = 600;
// Game seconds from reaching a level within which a challenge may start (the hero is still at the
// start of the map).
constexpr double kChallengeStartWindow = 6;
// A held-back challenge goes within this many game seconds of the next level's start.
constexpr double kChallengeGoWithin = 2;
// Gems a skin purchase leaves for the next thirty-summon; skins up to this price are saved for
// between two summons instead.
constexpr int kSkinGemsKept = 150;
constexpr int kSkinSavingLimit = 500;
// Screens that cover the game and the button that sends each away (the welcome-back pop-up goes
// by collecting its coins; the summon reveal is itself the button: a tap skips, the next closes).
constexpr const char* kOverlayButtons[] = {"**/AdOverlay/close", "**/ConsentOverlay/bConfirm",
                                           "**/RateOverlay/bLater", "**/offlineGain/popup/card/bGet",
                                           "**/summonReveal"};
// The button that collects a finished level mission.
constexpr const char* kMissionCollect = "bValidate";
// The button that sends a pop-up away.
constexpr const char* kCloseButton = "bClose";
// Part of the name of an overlay that a tap anywhere skips (a summon's reveal).
constexpr const char* kRevealName = "Reveal";
// Rows a new player buys first: a price this many times higher still wins against the other rows.
constexpr double kFirstRowsBias = 3.0;
// Scrolling the upgrade list: rows are brought this share of the view's height inside its edges; one
// drag moves at most this share of the view, over this many frames, held still this many before
// the finger lifts, pressed at this share of the view's width (left of the buttons).
constexpr float kScrollMargin = 0.05f;
constexpr float kMaxScrollShare = 0.8f;
constexpr int kScrollFrames = 12;
constexpr int kScrollHoldFrames = 6;
constexpr float kScrollGripX = 0.3f;
// Game seconds between two refreshes of the report's last row (and two looks for unlocks).
constexpr double kSampleGap = 5.0;
// Game seconds before the first look for unlocks: what is there then is the starting kit.
constexpr double kFirstLookAt = 1.0;

bool Active(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

template <typename C>
const engine::GameObject* ObjectOf(const engine::Ref<C>& ref) {
    const C* c = ref.Get();
    return c ? c->gameObject() : nullptr;
}

bool IsUnder(const engine::GameObject* hit, const engine::GameObject* target) {
    for (const engine::GameObject* o = hit; o; o = o->parent())
        if (o == target) return true;
    return false;
}

double AsDouble(const Vornik::BigNumber& n) {
    const double v = n.value * std::pow(10.0, static_cast<double>(n.exponent));
    return std::isfinite(v) ? v : std::numeric_limits<double>::max();
}

double Log10(const Vornik::BigNumber& n) {
    return n.value > 0 ? std::log10(n.value) + static_cast<double>(n.exponent)
                       : -std::numeric_limits<double>::infinity();
}

}  // namespace

bool Autoplay::Press(const engine::GameObject* o) {
    if (!Active(o)) return false;
    engine::Rect rect;
    if (!engine::UiQuery::ScreenRect(*o, rect) || rect.w <= 0 || rect.h <= 0) return false;
    bool interactable = true;
    if (engine::UiQuery::IsInteractable(*o, interactable) && !interactable) return false;
    const engine::Vec2 c = rect.Center();
    if (c.x < 0 || c.y < 0 || c.x >= _world.screen.width || c.y >= _world.screen.height) return false;
    // A player presses only what is in front: a row scrolled under the tab bar is not pressed.
    std::vector<engine::RaycastResult> hits;
    auto& events = _world.Service<engine::EventSystem>();
    events.RaycastAll(c, hits);
    if (hits.empty()) return false;
    if (!IsUnder(hits.front().gameObject, o)) return Dismiss(hits.front().gameObject, o);
    events.InjectPointer(engine::PointerAction::Down, c);
    // Released the next frame: one press and release is one click (hold-to-buy needs longer).
    _pending.assign(1, {static_cast<int>(engine::PointerAction::Up), c.x, c.y});
    _pendingAt = 0;
    ++_actions;
    return true;
}

bool Autoplay::Dismiss(const engine::GameObject* cover, const engine::GameObject* target) {
    // A pop-up in the way (the shop offer, a dialog): press its close button, as a player does. The
    // search stops below the part of the tree the target shares, so only the cover's own is pressed.
    for (const engine::GameObject* o = cover; o && !IsUnder(target, o); o = o->parent())
        if (const engine::GameObject* close = o->FindDeep(kCloseButton, false); close && close != target) {
            // One level only: a close button that is itself covered waits for its cover to go.
            if (_dismissing) return false;
            _dismissing = true;
            const bool pressed = Press(close);
            _dismissing = false;
            return pressed;
        }
    // A reveal playing over the screen (a summon's prizes) goes by a tap anywhere on it.
    for (const engine::GameObject* o = cover; o && !IsUnder(target, o); o = o->parent())
        if (o->name().find(kRevealName) != std::string::npos) {
            engine::Rect rect;
            if (!engine::UiQuery::ScreenRect(*cover, rect)) return false;
            const engine::Vec2 c = rect.Center();
            _world.Service<engine::EventSystem>().InjectPointer(engine::PointerAction::Down, c);
            _pending.assign(1, {static_cast<int>(engine::PointerAction::Up), c.x, c.y});
            _pendingAt = 0;
            ++_actions;
            return true;
        }
    return false;
}

void Autoplay::EndOfFrame(engine::World& world) {
    Account();
    Observe();
    if (_pendingAt < _pending.size()) {
        const PointerStep& step = _pending[_pendingAt++];
        world.Service<engine::EventSystem>().InjectPointer(static_cast<engine::PointerAction>(step.action),
                                                           {step.x, step.y});
        if (_pendingAt == _pending.size()) _nextAction = world.time.unscaledTime + kActionGap;
        return;
    }
    if (world.quitting() || world.time.unscaledTime < _nextAction) return;
    if (!Decide()) _nextAction = world.time.unscaledTime + kActionGap;
}

bool Autoplay::CloseOverlay() {
    // A rewarded advert pays only when watched to its end: the bot waits for it; an interstitial it
    // closes.
    if (const auto* ads = _world.FindService<engine::SimulatedAdNetwork>();
        ads && ads->IsShowing() && ads->showingFormat() == engine::AdFormat::Rewarded)
        return true;
    for (const char* path : kOverlayButtons)
        if (const engine::GameObject* b = _world.Find(path); Active(b))
            return Press(b) || true;  // wait for it
    return false;
}

bool Autoplay::Decide() {
    Vornik::Game* game = VnBehaviour::GAME.Get();
    if (!game) return false;
    if (CloseOverlay()) {
        // A screen that came up over a tab the bot was about to open took that press: the tab is
        // pressed again once the screen is gone, instead of the visit giving up on it.
        if (!game->menuGame.Get() || _tabVisit == 0) return true;
        const auto& tabs = game->menuGame.Get()->tabs;
        if (const Vornik::Tab* t = _tabVisit < static_cast<int>(tabs.size())
                                       ? tabs[static_cast<size_t>(_tabVisit)].Get()
                                       : nullptr;
            t && !t->isOpen() && _tabVisitClicks == 0)
            _tabPressTries = 0;
        return true;
    }
    const States state = game->state();
    if (state == States::Win) {
        const Vornik::MenuWin* win = game->menuWin.Get();
        return win && Active(win->gameObject()) && Press(ObjectOf(win->bNext));
    }
    if (state == States::Lose) {
        const Vornik::MenuLose* lose = game->menuLose.Get();
        if (const Vornik::Map* map = game->map(); map && !map->challengerKey.empty()) {
            double& rest = _challengeRest[map->challengerKey];
            rest = std::max(rest, _world.time.time + kChallengeRest);
        }
        // Past a few tries the game's own way out is better: it goes home, in loop mode when it can.
        if (_lossesHere > kRetriesPerLevel) return false;
        return lose && Active(lose->gameObject()) && Press(ObjectOf(lose->bRetry));
    }
    if (state != States::Playing) return false;
    Vornik::MenuGame* hud = game->menuGame.Get();
    if (!hud) return false;
    if (game->GameLoop() && _loopWins >= kLoopWinsBeforeLeaving && Press(ObjectOf(hud->bNextLevel))) {
        _loopWins = 0;
        _lossesHere = 0;
        return true;
    }
    // A finished level mission pays when its button is pressed (it shows only then).
    if (const engine::GameObject* missions = hud->missionPos.Get())
        if (const engine::GameObject* collect = missions->FindDeep(kMissionCollect, false); Press(collect)) {
            Use("mission");
            return true;
        }
    if (DecideDailies()) return true;
    if (DecideBoost()) return true;
    if (DecideOtherTabs()) return true;
    return DecideUpgrade();
}

bool Autoplay::DecideOtherTabs() {
    Vornik::MenuGame* hud = VnBehaviour::GAME.Get()->menuGame.Get();
    auto tabAt = [&](int i) -> Vornik::Tab* {
        return i < static_cast<int>(hud->tabs.size()) ? hud->tabs[static_cast<size_t>(i)].Get() : nullptr;
    };
    // A challenge held back from the middle of a level is played as the next one starts.
    if (_tabVisit == 0 && _challengeDue && !_levels.empty() &&
        _world.time.time - _levels.back().gameTime < kChallengeGoWithin)
        if (Vornik::Tab* t = tabAt(kTabChallenges); t && !t->locked() && Active(t->gameObject())) {
            _tabVisit = kTabChallenges;
            _tabVisitClicks = 0;
        }
    if (_tabVisit == 0) {
        if (_world.time.time < _nextTabVisit) return false;
        _nextTabVisit = _world.time.time + kTabVisitGap;
        for (int i : kOtherTabs)
            if (Vornik::Tab* t = tabAt(i); t && !t->locked() && Active(t->gameObject())) {
                _tabVisit = i;
                break;
            }
        if (_tabVisit == 0) return false;
        _tabVisitClicks = 0;
        _tabPressTries = 0;
    }
    Vornik::Tab* tab = tabAt(_tabVisit);
    if (!tab || tab->locked()) {
        _tabVisit = 0;
        return false;
    }
    bool skip = false;
    if (!tab->isOpen()) {
        // The panel closed itself after presses in it (a challenge started): the round ends.
        if (_tabVisitClicks > 0) {
            _tabVisit = 0;
            return false;
        }
        // A press that did not open the tab met a screen the bot does not know: the back key
        // answers it, as a player's would, and the tab is pressed again; past a few tries the round
        // goes on with the next tab rather than ending.
        if (_tabPressTries < kTabPressTries) {
            const bool again = _tabPressTries++ > 0;
            if (again && PressBack()) return true;
            if (Press(ObjectOf(tab->bTab))) return true;
            if (PressBack()) return true;
        }
        skip = true;
    }
    if (!skip && _tabVisitClicks <= kClicksPerVisit) {
        const engine::GameObject* panels = hud->gameObject()->FindDeep("Panels", false);
        if (panels && PressInPanel(*panels)) {
            ++_tabVisitClicks;
            return true;
        }
    }
    // Nothing (more) to do here: the next tab in the list, then back to the upgrades.
    int next = 0;
    bool after = false;
    for (int i : kOtherTabs) {
        if (after) {
            if (Vornik::Tab* t = tabAt(i); t && !t->locked() && Active(t->gameObject())) {
                next = i;
                break;
            }
        }
        after |= i == _tabVisit;
    }
    _tabVisit = next;
    _tabVisitClicks = 0;
    _tabPressTries = 0;
    if (next != 0) return DecideOtherTabs();
    return false;
}

bool Autoplay::DecideDailies() {
    Vornik::MenuGame* hud = VnBehaviour::GAME.Get()->menuGame.Get();
    const Vornik::ButtonDailyMissions* daily = hud->dailyMission.Get();
    if (!daily) return false;
    if (!daily->isOpen()) return Active(daily->iNotif.Get()) && Press(ObjectOf(daily->bMenu));
    // Open: collect what pays now, then close the panel. The advert mission pays only for an
    // advert watched to its end, which the bot closes: it is left alone.
    if (const engine::RectTransform* panel = daily->MenuDailyMission.Get())
        for (const Vornik::DailyMission* m :
             panel->gameObject()->GetComponentsInChildren<Vornik::DailyMission>())
            if (!m->isReward && m->IsCollectable() && PressOrScroll(ObjectOf(m->bValidate))) {
                Use("daily");
                return true;
            }
    return Press(ObjectOf(daily->bMenu));
}

bool Autoplay::DecideMerge(const engine::GameObject& panels) {
    const Vornik::MergeGrid* grid = panels.GetComponentInChildren<Vornik::MergeGrid>();
    const Vornik::MergeController* controller = panels.GetComponentInChildren<Vornik::MergeController>();
    if (!grid || !controller || !grid->built()) return false;
    const std::vector<Vornik::Item*> items = grid->items();
    using Status = Vornik::Item::Status;
    auto centre = [](const Vornik::Item* i, engine::Vec2& at) {
        engine::Rect r;
        if (!engine::UiQuery::ScreenRect(*i->gameObject(), r) || r.w <= 0) return false;
        at = r.Center();
        return true;
    };
    // Two pieces that merge: the free one dropped on the other (a locked one opens by it).
    for (const Vornik::Item* a : items) {
        if (a->status() != Status::Mergable) continue;
        for (const Vornik::Item* b : items) {
            if (b == a || (b->status() != Status::Mergable && b->status() != Status::Locked) ||
                !controller->IsMergable(a, b))
                continue;
            engine::Vec2 from, to;
            if (!centre(a, from) || !centre(b, to)) continue;
            DragBetween(from, to);
            return true;
        }
    }
    // A chest with pieces left, or a generator while there is energy and room: the first tap
    // selects it, the next one uses it. Of several generators the fullest goes first, so each
    // one's pieces keep coming.
    const bool room = std::any_of(grid->slots().begin(), grid->slots().end(),
                                  [grid](const Vornik::Slot* s) { return !grid->ItemAt(s); });
    if (!room || _clearing || std::any_of(items.begin(), items.end(), [&](const Vornik::Item* i) {
            return SellsOnly(*controller, i);
        }))
        return ClearBoard(panels, items, *controller, room);
    const Vornik::Item* fullest = nullptr;
    int fullestCharges = 0;
    for (const Vornik::Item* i : items) {
        if (i->status() != Status::Mergable) continue;
        const auto* chest = dynamic_cast<const Vornik::Chest*>(i->action.get());
        if (chest && !chest->items.empty() && Press(i->gameObject())) return true;
        const auto* generator = dynamic_cast<const Vornik::Generator*>(i->action.get());
        if (generator && controller->energy() > 0 && generator->currentEnergy() > fullestCharges) {
            fullest = i;
            fullestCharges = generator->currentEnergy();
        }
    }
    return fullest && Press(fullest->gameObject());
}

bool Autoplay::SellsOnly(const Vornik::MergeController& controller, const Vornik::Item* i) const {
    const Vornik::ResourcesManager* resources = Vornik::VnBehaviour::RESOURCESMANAGER.Get();
    const Vornik::ItemSettings* kind = resources ? resources->GetItemSettings(i->guid) : nullptr;
    return kind && kind->price > 0 && i->status() == Vornik::Item::Status::Mergable &&
           kind->action.type == "Focus" && !controller.IsMergable(i, i);
}

bool Autoplay::ClearBoard(const engine::GameObject& panels, const std::vector<Vornik::Item*>& items,
                          const Vornik::MergeController& controller, bool room) {
    // A full board with nothing to merge wastes the energy: the cheapest loose piece goes (sold, or
    // trashed when it sells for nothing), as a player makes room for the generator. With room, only
    // a piece worth nothing but its gems is sold.
    const Vornik::ItemObserver* observer = panels.GetComponentInChildren<Vornik::ItemObserver>();
    const Vornik::ResourcesManager* resources = Vornik::VnBehaviour::RESOURCESMANAGER.Get();
    if (!observer || !resources) return false;
    if (Active(observer->popupValidate.Get())) return Press(ObjectOf(observer->bYes));
    if (_clearing) {
        _clearing = false;
        if (Press(ObjectOf(observer->bSell)) || Press(ObjectOf(observer->bTrash))) return true;
    }
    const Vornik::Item* cheapest = nullptr;
    int cheapestPrice = std::numeric_limits<int>::max();
    for (const Vornik::Item* i : items) {
        if (i->status() != Vornik::Item::Status::Mergable) continue;
        if (dynamic_cast<const Vornik::Chest*>(i->action.get()) ||
            dynamic_cast<const Vornik::Generator*>(i->action.get()) || (room && !SellsOnly(controller, i)))
            continue;
        const Vornik::ItemSettings* kind = resources->GetItemSettings(i->guid);
        const int price = kind ? kind->price : 0;
        if (price < cheapestPrice) {
            cheapest = i;
            cheapestPrice = price;
        }
    }
    if (!cheapest || !Press(cheapest->gameObject())) return false;
    _clearing = true;
    return true;
}

void Autoplay::DragBetween(engine::Vec2 from, engine::Vec2 to) {
    _world.Service<engine::EventSystem>().InjectPointer(engine::PointerAction::Down, from);
    _pending.clear();
    _pendingAt = 0;
    for (int i = 1; i <= kScrollFrames; ++i) {
        const float t = static_cast<float>(i) / kScrollFrames;
        _pending.push_back({static_cast<int>(engine::PointerAction::Move), from.x + (to.x - from.x) * t,
                            from.y + (to.y - from.y) * t});
    }
    // Held still a few frames before lifting, so a scrolled list stops where the finger does.
    for (int i = 0; i < kScrollHoldFrames; ++i) _pending.push_back(_pending.back());
    _pending.push_back({static_cast<int>(engine::PointerAction::Up), to.x, to.y});
    ++_actions;
}

bool Autoplay::PressInPanel(const engine::GameObject& panels) {
    switch (_tabVisit) {
        case kTabWeapons:
            return DecideWeapons(panels);
        case kTabAllies:
            return DecideAllies(panels);
        case kTabShop:
            return DecideShop(panels);
        case kTabSummons:
            return DecideSummons(panels);
        case kTabMerge:
            if (DecideMerge(panels)) {
                Use("merge");
                return true;
            }
            return false;
        case kTabChallenges:
            return DecideChallenges(panels);
        default:
            return false;
    }
}

bool Autoplay::PressOrScroll(const engine::GameObject* o) {
    if (!Active(o)) return false;
    if (Press(o)) return true;
    // Off the list's view: the scroll view it sits in brings it in, as a player's drag does.
    for (const engine::GameObject* p = o->parent(); p; p = p->parent())
        if (p->GetComponent<engine::ScrollRect>()) return ScrollTowards(*o, *p);
    return false;
}

bool Autoplay::DecideWeapons(const engine::GameObject& panels) {
    // Every card with the copies for a level is levelled (it pays coins), then the weapon that hits
    // hardest a second at its level is equipped.
    const std::vector<Vornik::UIWeapon*> cards = panels.GetComponentsInChildren<Vornik::UIWeapon>();
    for (const Vornik::UIWeapon* card : cards)
        if (card->CanUpgrade() && PressOrScroll(ObjectOf(card->bUpgrade))) return true;
    Vornik::UIWeapon* best = nullptr;
    float bestRate = 0;
    for (Vornik::UIWeapon* card : cards) {
        if (card->Level() < 1 || card->IsLockedByLevel()) continue;
        const float rate = card->DamageRate();
        if (!best || rate > bestRate) {
            best = card;
            bestRate = rate;
        }
    }
    if (best && !best->IsSelected() && PressOrScroll(ObjectOf(best->bSelect))) {
        Use("equip");
        return true;
    }
    return false;
}

bool Autoplay::DecideAllies(const engine::GameObject& panels) {
    const std::vector<Vornik::UIAlly*> cards = panels.GetComponentsInChildren<Vornik::UIAlly>();
    for (const Vornik::UIAlly* card : cards)
        if (card->CanUpgrade() && PressOrScroll(ObjectOf(card->bUpgrade))) return true;
    // The team is the allies owned that add the most attack a second: the bonus their cards show
    // over their weapons' seconds between blows.
    std::vector<std::pair<float, Vornik::UIAlly*>> owned;
    for (Vornik::UIAlly* card : cards)
        if (card->Level() >= 1 && !card->IsLockedByLevel()) owned.push_back({card->DamageRate(), card});
    std::stable_sort(owned.begin(), owned.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const Vornik::Player* p = VnBehaviour::PLAYER.Get();
    const size_t team = p ? static_cast<size_t>(std::max(1, p->teamMax())) : 1;
    for (size_t i = 0; i < owned.size() && i < team; ++i)
        if (!owned[i].second->IsSelected() && PressOrScroll(ObjectOf(owned[i].second->bSelect))) {
            Use("equip");
            return true;
        }
    return false;
}

int Autoplay::GemsWanted() const {
    // A level mission that asks for a thirty-summon keeps the gems for it.
    const Vornik::Game* game = VnBehaviour::GAME.Get();
    const Vornik::MenuGame* hud = game ? game->menuGame.Get() : nullptr;
    const Vornik::Mission* m = hud ? hud->currentMission() : nullptr;
    if (!m || m->IsComplete() || !(m->buy30weapons || m->buy30survivors)) return 0;
    int price = 0;
    if (const Vornik::MenuPortals* portals = hud->menuPortals.Get())
        for (const engine::Ref<Vornik::Invocation>& ref : portals->invocations)
            if (const Vornik::Invocation* i = ref.Get();
                i && !i->isRewarded && i->rewardNbBase() == Vornik::Invocation::kBuy30)
                price = std::max(price, i->gemPrice);
    return price;
}

bool Autoplay::DecideSummons(const engine::GameObject& panels) {
    const Vornik::Player* p = VnBehaviour::PLAYER.Get();
    const Vornik::MenuGame* hud = VnBehaviour::GAME.Get()->menuGame.Get();
    if (!p || !hud) return false;
    const Vornik::Mission* m = hud->currentMission();
    const bool wantWeapons = m && !m->IsComplete() && m->buy30weapons;
    const bool wantAllies = m && !m->IsComplete() && m->buy30survivors;
    const std::vector<Vornik::Invocation*> buttons = panels.GetComponentsInChildren<Vornik::Invocation>();
    // The free summon first: it costs an advert only, which a player sits through now and then,
    // not at every visit.
    if (_world.time.time >= _nextFreeSummon)
        for (const Vornik::Invocation* i : buttons)
            if (i->isRewarded && PressOrScroll(ObjectOf(i->bBuy))) {
                Use("summonFree");
                _nextFreeSummon = _world.time.time + kFreeSummonGap;
                return true;
            }
    // Thirty at once is the better price per reward: the bot saves for it, and alternates weapons
    // and allies unless the level mission asks for one of them.
    // A mission to level an ally (or a weapon) up wants copies of that kind.
    const bool alliesAsked = wantAllies || (m && !m->IsComplete() && m->allyToUpgrade);
    const bool weaponsAsked = wantWeapons || (m && !m->IsComplete() && m->weaponToUpgrade);
    const bool allies = alliesAsked || (!weaponsAsked && _nextSummonAllies);
    for (const Vornik::Invocation* i : buttons) {
        if (i->isRewarded || i->rewardNbBase() != Vornik::Invocation::kBuy30) continue;
        if (allies ? !i->allyOnly : !i->weaponOnly) continue;
        // After a summon the next cheap skin comes first, and a deal on sale worth its gems always
        // does (a mission's summon waits for neither).
        const bool asked = wantWeapons || wantAllies;
        const int kept = asked ? 0 : std::max(_saveForSkin ? NextCheapSkinPrice() : 0, DealGemsKept(panels));
        if (p->Gems() < i->gemPrice + kept || !PressOrScroll(ObjectOf(i->bBuy))) continue;
        Use(allies ? "summonAlly" : "summonWeapon");
        _nextSummonAllies = !allies;
        _saveForSkin = true;
        return true;
    }
    return false;
}

bool Autoplay::DealWorthItsGems(const Vornik::ItemShop& deal) const {
    const double prize = SummonPrizePrice();
    return prize <= 0 || deal.gemPrices <= kDealCopyWorth * prize * deal.nbItems;
}

int Autoplay::DealGemsKept(const engine::GameObject& panels) const {
    const Vornik::MenuShop* shop = panels.GetComponentInChildren<Vornik::MenuShop>(true);
    const engine::GameObject* items = shop ? shop->menuItems.Get() : nullptr;
    int kept = 0;
    if (items)
        for (const Vornik::ItemShop* deal : items->GetComponentsInChildren<Vornik::ItemShop>(true))
            if (!deal->bought && deal->IsOpen() && deal->OnSale() && deal->nbItems > 0 &&
                DealWorthItsGems(*deal) && (kept == 0 || deal->gemPrices < kept))
                kept = deal->gemPrices;
    return kept;
}

bool Autoplay::DecideShop(const engine::GameObject& panels) {
    const Vornik::MenuShop* shop = panels.GetComponentInChildren<Vornik::MenuShop>();
    const Vornik::Player* p = VnBehaviour::PLAYER.Get();
    const Vornik::DataManager* data = VnBehaviour::DATAMANAGER.Get();
    if (!shop || !p || !data) return false;
    const engine::GameObject* items = shop->menuItems.Get();
    const engine::GameObject* skins = shop->menuSkins.Get();
    const int spare = p->Gems() - GemsWanted();
    // A deal is taken when its copies are worth their gems and the gems a mission keeps leave
    // enough. A slot that opened since the section was last shown draws its deal once it is shown.
    if (items)
        for (const Vornik::ItemShop* deal : items->GetComponentsInChildren<Vornik::ItemShop>(true)) {
            if (deal->bought || !deal->IsOpen() || spare < deal->gemPrices || deal->nbItems <= 0) continue;
            if (deal->OnSale() && !DealWorthItsGems(*deal)) continue;
            // An open slot not drawn yet draws once the section is shown.
            if (!Active(items)) return Press(ObjectOf(shop->bItems));
            if (!deal->OnSale()) continue;
            if (PressOrScroll(ObjectOf(deal->bBuy))) {
                Use("shop");
                return true;
            }
        }
    if (!skins) return false;
    // A skin lasts: the cheapest one not owned is bought when the gems leave a thirty-summon after
    // it; then the dearest owned one is worn (they are priced by what they give).
    const std::vector<Vornik::BBuySkin*> buttons = skins->GetComponentsInChildren<Vornik::BBuySkin>(true);
    const Vornik::BBuySkin* buy = nullptr;
    const Vornik::BBuySkin* wear = nullptr;
    for (const Vornik::BBuySkin* b : buttons) {
        if (data->IsSkinUnlocked(b->skinNameID)) {
            if (!wear || b->price > wear->price) wear = b;
        } else if (b->price > 0 &&
                   spare >= b->price + (_saveForSkin && b->price <= kSkinSavingLimit ? 0 : kSkinGemsKept) &&
                   (!buy || b->price < buy->price)) {
            buy = b;
        }
    }
    const Vornik::BBuySkin* target =
        buy ? buy : (wear && data->GetSkinNameSaved() != wear->skinNameID ? wear : nullptr);
    if (!target) return false;
    if (!Active(skins)) return Press(ObjectOf(shop->bSkins));
    if (!PressOrScroll(ObjectOf(target->bBuy))) return false;
    Use(buy ? "shop" : "equip");
    if (buy) _saveForSkin = false;
    return true;
}

double Autoplay::SummonPrizePrice() const {
    const Vornik::Game* game = VnBehaviour::GAME.Get();
    const Vornik::MenuGame* hud = game ? game->menuGame.Get() : nullptr;
    const Vornik::MenuPortals* portals = hud ? hud->menuPortals.Get() : nullptr;
    double best = 0;
    if (portals)
        for (const engine::Ref<Vornik::Invocation>& ref : portals->invocations)
            if (const Vornik::Invocation* i = ref.Get(); i && !i->isRewarded && i->rewardNbBase() > 0) {
                const double each = static_cast<double>(i->gemPrice) / i->rewardNbBase();
                if (best == 0 || each < best) best = each;
            }
    return best;
}

bool Autoplay::PressBack() {
    if (!_world.Service<engine::BackKey>().Press()) return false;
    _nextAction = _world.time.unscaledTime + kActionGap;
    ++_actions;
    return true;
}

int Autoplay::NextCheapSkinPrice() const {
    const Vornik::DataManager* data = VnBehaviour::DATAMANAGER.Get();
    const Vornik::Game* game = VnBehaviour::GAME.Get();
    const Vornik::MenuGame* hud = game ? game->menuGame.Get() : nullptr;
    if (!data || !hud) return 0;
    int price = 0;
    for (const Vornik::BBuySkin* b : hud->gameObject()->GetComponentsInChildren<Vornik::BBuySkin>(true))
        if (!data->IsSkinUnlocked(b->skinNameID) && b->price > 0 && b->price <= kSkinSavingLimit &&
            (price == 0 || b->price < price))
            price = b->price;
    return price;
}

bool Autoplay::DecideChallenges(const engine::GameObject& panels) {
    const Vornik::MenuChallenges* menu = panels.GetComponentInChildren<Vornik::MenuChallenges>();
    if (!menu) return false;
    // Disks buy nothing else: every disk row it can pay for is bought.
    for (const Vornik::UpStats* row : menu->Rows())
        if (row->IsDiskPriced() && row->CanAfford() && PressOrScroll(ObjectOf(row->bUpgrade))) {
            Use("diskRow");
            return true;
        }
    // A challenge started mid-level sends the hero back to the start of the level's map when it
    // ends: the bot waits for the start of the next level, as a player would.
    if (!_levels.empty() && _world.time.time - _levels.back().gameTime > kChallengeStartWindow) {
        _challengeDue = true;
        return false;
    }
    _challengeDue = false;
    // The open challenges in turn, each rested for a while after it was lost.
    const std::vector<Vornik::Challenge*> all = menu->Challenges();
    for (size_t k = 0; k < all.size(); ++k) {
        const Vornik::Challenge* c = all[(_nextChallenge + k) % all.size()];
        if (!c->Unlocked() || _world.time.time < _challengeRest[c->challengerKey]) continue;
        if (PressOrScroll(ObjectOf(c->bChallenge))) {
            _nextChallenge = (_nextChallenge + k + 1) % all.size();
            Use("challenge:" + c->challengerKey);
            return true;
        }
    }
    return false;
}

bool Autoplay::DecideBoost() {
    const Vornik::MenuGame* hud = VnBehaviour::GAME.Get()->menuGame.Get();
    const Vornik::Player* p = VnBehaviour::PLAYER.Get();
    const Vornik::BBoost* boost = hud ? hud->bBoost.Get() : nullptr;
    if (!boost || !p || _world.time.time < _nextBoost || boost->IsBoosting()) return false;
    // Worth its gems when they are not kept for a mission's summon, now and then.
    if (p->Gems() - GemsWanted() < boost->gemPrice * kBoostGemsMultiple) return false;
    if (!Press(ObjectOf(boost->bBoost))) return false;
    _nextBoost = _world.time.time + kBoostGap;
    return true;
}

bool Autoplay::DecideUpgrade() {
    Vornik::MenuGame* hud = VnBehaviour::GAME.Get()->menuGame.Get();
    if (!hud->tabs.empty()) {
        Vornik::Tab* stats = hud->tabs[kTabStats].Get();
        if (stats && !stats->isOpen()) return Press(ObjectOf(stats->bTab));
    }
    const Vornik::UpStats* best = nullptr;
    double bestScore = std::numeric_limits<double>::infinity();
    for (const engine::Ref<Vornik::UpStats>& ref : hud->upStats) {
        const Vornik::UpStats* row = ref.Get();
        if (!row || !Active(row->gameObject()) || !row->CanAfford()) continue;
        // Disks buy nothing else here: a disk row is bought whenever it can be.
        double score = row->IsDiskPriced() ? -std::numeric_limits<double>::infinity()
                                           : Log10(row->CoinPrice(row->Level()));
        if (row->title == "Damage" || row->title == "Life") score -= std::log10(kFirstRowsBias);
        if (score < bestScore) {
            engine::Rect rect;
            const engine::GameObject* button = ObjectOf(row->bUpgrade);
            if (!button || !engine::UiQuery::ScreenRect(*button, rect)) continue;
            best = row;
            bestScore = score;
        }
    }
    if (!best) return false;
    if (Press(ObjectOf(best->bUpgrade))) return true;
    if (const engine::GameObject* view = ObjectOf(hud->scrollRect);
        view && ScrollTowards(*ObjectOf(best->bUpgrade), *view))
        return true;
    // The best row is scrolled away: buy the best one that is on screen instead.
    for (const engine::Ref<Vornik::UpStats>& ref : hud->upStats)
        if (const Vornik::UpStats* row = ref.Get(); row && row != best && Active(row->gameObject()) &&
                                                    row->CanAfford() && Press(ObjectOf(row->bUpgrade)))
            return true;
    return false;
}

bool Autoplay::ScrollTowards(const engine::GameObject& target, const engine::GameObject& viewObject) {
    const engine::GameObject* view = &viewObject;
    engine::Rect viewRect, targetRect;
    if (!Active(view) || !engine::UiQuery::ScreenRect(*view, viewRect) ||
        !engine::UiQuery::ScreenRect(target, targetRect))
        return false;
    // The list moves with the finger: to bring a row from below, drag upward by the distance to it.
    const float margin = viewRect.h * kScrollMargin;
    float delta = 0;
    if (targetRect.y + targetRect.h > viewRect.y + viewRect.h - margin)
        delta = (viewRect.y + viewRect.h - margin) - (targetRect.y + targetRect.h);
    else if (targetRect.y < viewRect.y + margin)
        delta = (viewRect.y + margin) - targetRect.y;
    if (delta == 0) return false;
    const float limit = viewRect.h * kMaxScrollShare;
    delta = std::clamp(delta, -limit, limit);
    // Start on the left of the rows, away from their buttons, so the press is not a purchase.
    const float x = viewRect.x + viewRect.w * kScrollGripX;
    const float y0 = viewRect.y + viewRect.h * 0.5f - delta * 0.5f;
    DragBetween({x, y0}, {x, y0 + delta});
    return true;
}

void Autoplay::Account() {
    const Vornik::Player* p = VnBehaviour::PLAYER.Get();
    const Vornik::Energy* e = Vornik::Energy::Instance();
    if (!p || _world.quitting()) return;
    const double coins = AsDouble(p->Coins());
    const int gems = p->Gems(), disks = p->Disks(), energy = e ? e->amount() : 0;
    const double now = _world.time.time;
    if (_accounted) {
        auto flow = [this](const char* name, double delta) {
            Flow& f = _flows[name];
            if (delta > 0) f.earned += delta;
            if (delta < 0) f.spent -= delta;
        };
        flow("coins", coins - _coinsSeen);
        flow("gems", gems - _gemsSeen);
        flow("disks", disks - _disksSeen);
        flow("energy", energy - _energySeen);
        if (_energySeen < Vornik::Energy::MAX_ENERGY) _energyBelowFull += now - _lastFrameTime;
        if (const Vornik::Game* g = VnBehaviour::GAME.Get();
            g && g->map() && !g->map()->challengerKey.empty())
            _challengeTime += now - _lastFrameTime;
    }
    _accounted = true;
    _coinsSeen = coins;
    _gemsSeen = gems;
    _disksSeen = disks;
    _energySeen = energy;
    _lastFrameTime = now;
}

void Autoplay::Unlocked(const std::string& what) {
    bool& seen = _seen[what];
    if (seen) return;
    seen = true;
    if (_firstLook) return;
    const Vornik::DataManager* d = VnBehaviour::DATAMANAGER.Get();
    _unlocks.push_back({what, _world.time.time, d ? d->GetLevel() : 0});
}

void Autoplay::LookForUnlocks() {
    const Vornik::Game* game = VnBehaviour::GAME.Get();
    const Vornik::DataManager* data = VnBehaviour::DATAMANAGER.Get();
    const Vornik::MenuGame* hud = game ? game->menuGame.Get() : nullptr;
    if (!hud || !data || _world.time.time < kFirstLookAt) return;
    const int level = data->GetLevel();
    for (const engine::Ref<Vornik::Tab>& ref : hud->tabs)
        if (const Vornik::Tab* t = ref.Get(); t && !t->locked()) Unlocked("tab:" + t->gameObject()->name());
    if (const Vornik::ResourcesManager* r = VnBehaviour::RESOURCESMANAGER.Get())
        for (const engine::TemplateRef& skin : r->playerSkins)
            if (data->IsSkinUnlocked(skin.ObjectName())) Unlocked("skin:" + skin.ObjectName());
    if (const Vornik::MenuChallenges* menu = hud->menuChallenges.Get())
        for (const Vornik::Challenge* c : menu->Challenges())
            if (c->Unlocked()) Unlocked("challenge:" + c->challengerKey);
    for (int tier = static_cast<int>(Vornik::RarityTier::Rare);
         tier < static_cast<int>(Vornik::RarityTier::NONE); ++tier) {
        const auto rarity = static_cast<Vornik::RarityTier>(tier);
        if (level >= Vornik::Invocation::GetTierUnlockLevel(rarity))
            Unlocked(std::string("tier:") + Vornik::kRarityTierNames[tier]);
    }
    for (const Vornik::UICard* card : hud->gameObject()->GetComponentsInChildren<Vornik::UICard>(true)) {
        if (card->ItemName().empty()) continue;
        const std::string kind = dynamic_cast<const Vornik::UIAlly*>(card) ? "ally:" : "weapon:";
        if (!card->IsLockedByLevel()) Unlocked(kind + card->ItemName());
        if (card->Level() >= 1) Unlocked(kind + card->ItemName() + ":owned");
    }
    if (const Vornik::MergeGrid* grid = hud->gameObject()->GetComponentInChildren<Vornik::MergeGrid>(true);
        grid && grid->built()) {
        // The pieces a new board starts with come with the tab: only later kinds are news.
        const bool startingBoard = !_boardLooked;
        _boardLooked = true;
        for (const Vornik::Item* i : grid->items())
            if (startingBoard)
                _seen["merge:" + i->guid] = true;
            else
                Unlocked("merge:" + i->guid);
    }
    _firstLook = false;
}

Autoplay::Snapshot Autoplay::Take() const {
    Snapshot s;
    s.gameTime = _world.time.time;
    s.realTime = _world.time.unscaledTime;
    s.deaths = _deaths;
    s.loopWins = _loopWins;
    if (const Vornik::DataManager* d = VnBehaviour::DATAMANAGER.Get()) {
        s.level = d->GetLevel();
        s.mapLevel = d->GetMapLevel();
    }
    if (const Vornik::DataManager* d = VnBehaviour::DATAMANAGER.Get()) {
        s.missionIndex = d->GetInt(Vornik::MenuGame::MISSION);
        s.weapon = d->GetString(Vornik::UIWeapon::WEAPON);
    }
    if (const Vornik::Player* p = VnBehaviour::PLAYER.Get()) {
        s.coinsValue = p->Coins().value;
        s.coinsExponent = p->Coins().exponent;
        s.gems = p->Gems();
        s.disks = p->Disks();
        for (const engine::TemplateRef& member : p->team) s.team.push_back(member.ObjectName());
    }
    if (const Vornik::Energy* e = Vornik::Energy::Instance()) s.energy = e->amount();
    s.energyBelowFull = _energyBelowFull;
    s.challengeTime = _challengeTime;
    s.flows = _flows;
    s.uses = _uses;
    if (const Vornik::Game* g = VnBehaviour::GAME.Get()) {
        s.uses["upgrade"] = g->SessionUpgrades;
        s.uses["cardLevel"] = g->SessionWeaponUpgrades + g->SessionAllyUpgrades;
        s.uses["boost"] = g->boostsUsed;
        if (const Vornik::MenuGame* hud = g->menuGame.Get())
            for (const engine::Ref<Vornik::UpStats>& ref : hud->upStats)
                if (const Vornik::UpStats* row = ref.Get()) s.upgrades[row->title] = row->Level();
    }
    return s;
}

// The report reads its samples at the ends of its windows (the last one at or before each) and
// draws the held currencies a point a minute: of a sample every five seconds only those are kept,
// so six hours of play hold a few hundred rows instead of thousands. The newest sample is always
// the last row, for the report's end.
void Autoplay::KeepSample(const Snapshot& sample) {
    if (_samples.size() >= 2) {
        const Snapshot& kept = _samples[_samples.size() - 2];
        const Snapshot& newest = _samples.back();
        const double nextWindowEnd = std::ceil(newest.gameTime / kReportWindowSeconds) * kReportWindowSeconds;
        const bool endsAWindow = nextWindowEnd < sample.gameTime;
        const bool plotted = newest.gameTime >= kept.gameTime + kHeldPointSeconds;
        if (!endsAWindow && !plotted) {
            _samples.back() = sample;
            return;
        }
    }
    _samples.push_back(sample);
}

void Autoplay::Observe() {
    const Vornik::Game* game = VnBehaviour::GAME.Get();
    const Vornik::DataManager* data = VnBehaviour::DATAMANAGER.Get();
    if (!game || !data || _world.quitting()) return;
    const int state = static_cast<int>(game->state());
    if (state != _lastState) {
        if (game->state() == States::Lose) {
            ++_deaths;
            ++_lossesHere;
            _deathTimes.push_back(_world.time.time);
        } else if (game->state() == States::Win && game->GameLoop()) {
            ++_loopWins;
        }
        _lastState = state;
        const int level = data->GetLevel();
        if (level > _lastLevel) {
            _lastLevel = level;
            _lossesHere = 0;
            _levels.push_back(Take());
        }
        _last = Take();
        _nextSample = _world.time.time + kSampleGap;
    } else if (_world.time.time >= _nextSample) {
        _last = Take();
        KeepSample(_last);
        LookForUnlocks();
        _nextSample = _world.time.time + kSampleGap;
    }
}

}  // namespace vornikapp
