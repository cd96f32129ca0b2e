/*
 * Carries one prize from its appearance to the player's wallet or collection. A visible reward
 * registers for saves in Wake, pops up in Start, waits, then flies off in GoToInventory and ends
 * in Reward, which pays and destroys it. A save on the way jumps straight to Reward, while
 * PayAtOnce skips the show and goes directly to Pay. Two flags keep these paths apart: _paid stops
 * a second credit, and _arrived stops a second arrival.
 */
#include "game/collection/ItemReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/collection/AlliesList.h"
#include "game/collection/WeaponsList.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/Tab.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"

#include <algorithm>
#include <memory>

namespace Vornik {

namespace {

MenuGame* Hud(const VnBehaviour& b) {
    Game* g = b.game();
    return g ? g->menuGame.Get() : nullptr;
}

// The tab numbers are fixed constants while the HUD's list may be shorter, so an index out of
// range gives null, just like an empty entry.
engine::GameObject* TabObject(const MenuGame& hud, int index) {
    if (index < 0 || index >= static_cast<int>(hud.tabs.size())) return nullptr;
    Tab* t = hud.tabs[index].Get();
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// With 5 per row, 15 slots and a spacing of 220, index 7 is column 2 of row 1, at (0, -220), and
// index 16 wraps to slot 1, at (-220, 0). A slots value of 0 or less turns wrapping off.
engine::Vec2 RewardSlotOffset(int index, int perRow, int slots, float spacing) {
    // Guards the division and remainder below against zero.
    perRow = std::max(perRow, 1);
    // The second remainder brings negative indexes into range: -1 with 15 slots becomes 14.
    const int slot = slots > 0 ? ((index % slots) + slots) % slots : std::max(index, 0);
    const int col = slot % perRow;
    const int row = slot / perRow;
    const float centre = static_cast<float>(perRow - 1) * 0.5f;
    return {(static_cast<float>(col) - centre) * spacing, -static_cast<float>(row) * spacing};
}

void ItemReward::Fields(engine::FieldVisitor& v) {
    v("Weapon", Weapon);
    v("character", character);
    if (v.BeginRecord("coins")) {
        v("value", coins.value);
        v("exponent", coins.exponent);
        v.EndRecord();
    }
    v("gems", gems);
    v("disks", disks);
    v("summoned", summoned);
    v("displayOnly", displayOnly);
}

void ItemReward::Wake() {
    VnBehaviour::Wake();
    // From the moment it exists rather than from its first frame: a prize made in the frame the
    // game quits is paid too. Display copies are marked after they are made, so the listener asks.
    if (DataManager* d = dataManager()) d->onSave().AddListener(this, [this] { PayBeforeSave(); });
}

bool ItemReward::PayAtOnce(engine::World& world, const engine::TemplateRef& reward) {
    // Built under an inactive holder, so it never wakes, shows or flies: it only pays.
    engine::GameObject* holder = world.CreateObject("RewardPaidAtOnce");
    holder->SetActive(false);
    bool coinsPaid = false;
    engine::GameObject* o = engine::Templates::Instantiate(world, reward, holder);
    if (ItemReward* item = o ? o->GetComponent<ItemReward>() : nullptr) {
        item->summoned = true;
        // Noted before paying, so that the answer depends on the template alone.
        coinsPaid = item->coins.value > 0;
        item->Pay();
    } else {
        engine::Log::Error("reward template \"{}\" cannot be paid: it has no ItemReward component",
                           reward.path);
    }
    world.Destroy(holder);
    return coinsPaid;
}

void ItemReward::Start() {
    if (displayOnly) return;
    engine::GameObject* go = gameObject();
    // Pops up to the size it was made at (a crowded batch makes its prizes smaller).
    const engine::Vec3 rest = go->localScale();
    go->SetLocalScale(engine::Vec3{0, 0, 0});
    engine::tween::Scale(go, rest, kPopSeconds).SetEase(engine::Ease::OutBack);
    InvokeCallback(kWaitSeconds, [this] { GoToInventory(); });
    if (MenuGame* hud = Hud(*this)) MoveUnder(hud->rewardsLayer.Get());
}

void ItemReward::MoveUnder(engine::GameObject* layer) {
    if (!layer) return;
    engine::GameObject* go = gameObject();
    engine::RectTransform* rect = go->GetComponent<engine::RectTransform>();
    // Taken before the change of parent, since a position relative to the old parent would mean
    // another place under the new one.
    const engine::Vec2 onScreen = rect ? rect->ScreenPosition() : engine::Vec2{};
    go->SetParent(layer);
    if (rect) rect->SetScreenPosition(onScreen);
}

// Null means there is no HUD, no prize, or no such tab or counter. GoToInventory then drops the
// reward unpaid, and PayBeforeSave leaves it alone.
engine::GameObject* ItemReward::Destination() const {
    MenuGame* hud = Hud(*this);
    if (!hud) return nullptr;
    if (!Weapon.IsEmpty()) return TabObject(*hud, kWeaponsTab);
    if (!character.IsEmpty()) return TabObject(*hud, kAlliesTab);
    if (gems > 0) return hud->gemsPos.Get();
    if (disks > 0) return TabObject(*hud, kChallengesTab);
    if (coins.value > 0) return hud->coinsPos.Get();
    return nullptr;
}

void ItemReward::GoToInventory() {
    if (MenuGame* hud = Hud(*this)) MoveUnder(hud->rewardsLayerGone.Get());
    // The shrink starts 0.75 s into the flight and lasts 0.25 s, so it finishes just as the 1 s
    // flight does.
    InvokeCallback(kShrinkDelay, [this] { engine::tween::Scale(gameObject(), 0.0f, kShrinkSeconds); });

    engine::GameObject* target = Destination();
    _finalPos = target;
    if (!target) {
        // Nothing to pay (or no HUD to fly to): leave once it has shrunk away rather than linger.
        engine::Log::Warn("reward \"{}\" has no destination; nothing is paid", gameObject()->name());
        InvokeCallback(kShrinkDelay + kShrinkSeconds, [this] { world().Destroy(gameObject()); });
        return;
    }
    engine::RectTransform* rect = gameObject()->GetComponent<engine::RectTransform>();
    engine::RectTransform* goal = target->GetComponent<engine::RectTransform>();
    if (!rect || !goal) {
        // Without two places on screen to fly between, the reward stays put but still pays after
        // the usual flight time.
        InvokeCallback(kFlightSeconds, [this] { Reward(); });
        return;
    }
    // The flight follows the destination's current place on screen at every step.
    const engine::Vec2 from = rect->ScreenPosition();
    engine::Ref<engine::RectTransform> self = rect;
    engine::Ref<engine::RectTransform> to = goal;
    // Shared because the tween's getter and setter both need the same value after this function
    // has returned.
    auto progress = std::make_shared<float>(0.0f);
    engine::tween::To([progress] { return *progress; },
                      [progress, self, to, from](float p) {
                          *progress = p;
                          engine::RectTransform* s = self.Get();
                          engine::RectTransform* t = to.Get();
                          if (!s || !t) return;
                          const engine::Vec2 end = t->ScreenPosition();
                          // Halfway from x = 100 to x = 300 gives 200. OutBack carries p a little
                          // past 1 before settling, so the prize overshoots its target and comes
                          // back.
                          s->SetScreenPosition(from + (end - from) * p);
                      },
                      1.0f, kFlightSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(this)
        .OnComplete([this] { Reward(); });
}

void ItemReward::PayBeforeSave() {
    // A reward credited with its purchase stops here and continues its flight through the save.
    if (displayOnly || _paid || !Destination()) return;
    // Read before Reward, which has this object destroyed.
    const bool paysCoins = coins.value > 0;
    Reward();
    // The player's own listener may already have written the coins of this save.
    if (Player* p = player(); p && paysCoins) p->Save();
}

void ItemReward::Reward() {
    // Separate from _paid, because a prize paid in advance must still sound its arrival and remove
    // itself.
    if (_arrived) return;
    _arrived = true;
    if (coins.value > 0 || gems > 0 || disks > 0) Cue("coin");
    Pay();
    world().Destroy(gameObject());
}

void ItemReward::Pay() {
    if (_paid) return;
    // Set before crediting, so a call coming back here during the payment finds the prize already
    // paid.
    _paid = true;
    Player* p = player();
    DataManager* d = dataManager();
    // A prize and the wallet in one commit.
    DataManager::Transaction t(d);
    // Only the first kind found in this order is credited: a template with 5 gems and 2 disks pays
    // the gems alone.
    if (coins.value > 0) {
        // A template worth 5 coins pays 60 at level 12.
        if (p) p->AddCoins(coins * static_cast<double>(d ? d->GetLevel() : DataManager::DEFAULT_LEVEL));
    } else if (gems > 0) {
        if (p) p->AddGems(gems);
    } else if (disks > 0) {
        if (p) p->AddDisk(disks);
    } else if (!Weapon.IsEmpty()) {
        if (MenuGame* hud = Hud(*this))
            if (WeaponsList* list = hud->weaponList.Get()) list->NewWeapon(Weapon);
    } else if (!character.IsEmpty()) {
        if (MenuGame* hud = Hud(*this))
            if (AlliesList* list = hud->alliesList.Get()) list->NewAlly(character);
    }
}

}  // namespace Vornik
