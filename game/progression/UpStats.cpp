/*
 * Runs what the upgrade rows share: the level is read from the data store, the price is derived
 * from it, and the price, title and button are redrawn to match. An attempt to buy goes through
 * TryToBuy, which checks the funds, to the virtual Upgrade, which saves the next level, takes the
 * price, has the player recompute its stats and redraws the row. The title is part of the store
 * key, so a row without one stays at the first level and cannot be bought.
 */
#include "game/progression/UpStats.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/combat/Character.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/BigNumberFormatter.h"
#include "game/framework/DataManager.h"
#include "game/meta/Mission.h"
#include "game/progression/ButtonUpStats.h"
#include "game/progression/Player.h"
#include "game/services/Tr.h"

#include <fmt/format.h>

#include <cmath>

#include <cmath>
#include <string>

namespace Vornik {

namespace {}  // namespace

void UpStats::Fields(engine::FieldVisitor& v) {
    v("lockType", lockType);
    v("unlockLevel", unlockLevel);
    v("diskPriceBase", diskPriceBase);
    v("title", title);
    v("titleText", titleText);
    v("bUpgrade", bUpgrade);
    // The price is visited as a nested record; EndRecord is owed only when BeginRecord accepted
    // it.
    if (v.BeginRecord("basePrice")) {
        v("value", basePrice.value);
        v("exponent", basePrice.exponent);
        v.EndRecord();
    }
    v("priceMultiplier", priceMultiplier);
    v("tPrice", tPrice);
    v("tTitle", tTitle);
    v("fxUp", fxUp);
    v("tStats", tStats);
    v("normalSprite", normalSprite);
    v("actionSprite", actionSprite);
    v("locker", locker);
}

void UpStats::Wake() {
    VnBehaviour::Wake();
    _image = gameObject()->GetComponent<engine::UiImage>();
    _buttonUpStats = gameObject()->GetComponentInChildren<ButtonUpStats>(true);
    // Without a title the key would be the bare suffix, shared by all untitled rows, so nothing is
    // written to the store.
    if (title.empty()) {
        engine::Log::Error("upgrade row \"{}\" has no title; its level cannot be saved",
                           gameObject()->name());
        return;
    }
    if (diskPriceBase < 0)
        engine::Log::Warn("upgrade row \"{}\": diskPriceBase {} is negative; the row is priced in coins",
                          title, diskPriceBase);
    if (DataManager* d = dataManager(); d && d->GetInt(LevelKey()) <= 0) d->SetInt(LevelKey(), kFirstLevel);
}

void UpStats::OnEnable() {
    // The stat text is left out because LateUpdate refreshes it each frame; price and
    // affordability are not polled there.
    UpdateUpgrade();
}

int UpStats::Level() const {
    const DataManager* d = dataManager();
    if (!d || title.empty()) return kFirstLevel;
    const int level = d->GetIntInRange(LevelKey(), kFirstLevel, kFirstLevel, INT32_MAX);
    return level > 0 ? level : kFirstLevel;
}

BigNumber UpStats::CoinPrice(int level) const {
    // The exponent is level − 1, so level 1 costs exactly basePrice. With a base of 10 and a
    // multiplier of 2, level 3 costs 10 × 2² = 40.
    return basePrice * BigPower(static_cast<double>(priceMultiplier), static_cast<double>(level - 1));
}

int UpStats::DiskPrice(int level) const {
    // Multiplied in 64 bits so that a huge level cannot wrap: level 1,000,000,000 at 5 disks gives
    // 5,000,000,000, which is cut to INT32_MAX.
    const long long price = static_cast<long long>(level) * diskPriceBase;
    return price > INT32_MAX ? INT32_MAX : static_cast<int>(price);
}

bool UpStats::CanAfford() const {
    const Player* p = player();
    if (!p) return false;
    const int level = Level();
    return IsDiskPriced() ? p->CanBuyWithDisks(DiskPrice(level)) : p->CanBuyWithCoins(CoinPrice(level));
}

MenuGame* UpStats::Hud() const {
    Game* g = game();
    return g ? g->menuGame.Get() : nullptr;
}

int UpStats::HudRowLevel(int position) const {
    const MenuGame* hud = Hud();
    // The 0 for a missing row lies below kFirstLevel, so it cannot be mistaken for a real row's
    // level.
    if (!hud || position < 0 || position >= static_cast<int>(hud->upStats.size())) return 0;
    const UpStats* row = hud->upStats[static_cast<size_t>(position)].Get();
    return row ? row->Level() : 0;
}

void UpStats::SetStatsText(const std::string& text) {
    // Called every frame through UpdateInfo, so the text is set only when it differs.
    if (engine::Text* t = tStats.Get(); t && t->text() != text) t->SetText(text);
}

std::string UpStats::PercentText(double percent) {
    return BigNumberFormatter::FormatPercent(percent);
}

void UpStats::LateUpdate() {
    UpdateInfo();
}

void UpStats::OnTextsChanged() {
    UpdateUpgrade();
    UpdateInfo();
}

void UpStats::UpdateUpgrade() {
    // With lockType 0 and unlockLevel 5, the padlock shows while the damage row is at level 4 and
    // goes at level 5.
    if (engine::GameObject* l = locker.Get())
        l->SetActive(lockType >= 0 && HudRowLevel(lockType) < unlockLevel);
    const bool locked = lockType >= 0 && HudRowLevel(lockType) < unlockLevel;
    const int level = Level();
    // A locked row shows no price: the padlock says what opens it.
    if (engine::Text* t = tPrice.Get())
        t->SetText(locked           ? std::string()
                   : IsDiskPriced() ? std::to_string(DiskPrice(level))
                                    : BigNumberFormatter::Format(CoinPrice(level)));
    if (engine::Text* t = tTitle.Get())
        t->SetText(Tr(*this, "stats.row_title",
                      {TrRef(*this, titleText.empty() ? title : titleText), std::to_string(level)}));
    const bool affordable = CanAfford();
    if (engine::Text* t = tPrice.Get()) t->color = affordable ? kAffordableColor : kTooExpensiveColor;
    if (engine::Button* b = bUpgrade.Get()) b->SetInteractable(affordable);
    // Only the way back to the normal picture is handled here; BuyState is set by TryToBuy, so an
    // affordable row keeps whichever picture it has.
    if (!affordable) NormalState();
}

void UpStats::TryToBuy() {
    // Upgrade does not look at the funds, so this check is what keeps a purchase from being made
    // without the means to pay.
    if (title.empty() || !CanAfford()) return;
    // Must come before Upgrade, whose final UpdateUpgrade puts the normal picture back if the next
    // level is too expensive.
    if (!InBuyState()) BuyState();
    if (engine::Button* b = bUpgrade.Get())
        if (engine::Animator* a = b->gameObject()->GetComponent<engine::Animator>())
            a->SetTrigger(ACTION_TRIGGER);
    Upgrade();
}

void UpStats::SpawnFx() {
    Player* p = player();
    Character* hero = p ? p->hero() : nullptr;
    if (fxUp.IsEmpty() || !hero) return;
    engine::GameObject* heroObject = hero->gameObject();
    engine::GameObject* fx = engine::Templates::Instantiate(world(), fxUp, heroObject);
    if (!fx) return;
    fx->SetPosition(heroObject->position());
    // Timed on the player, which is always active: closing the stats panel must not leave the
    // effect on the hero for good.
    engine::Ref<engine::GameObject> ref = fx;
    // The callback holds the world and a reference, not the effect itself: if the effect is
    // already gone, the reference gives null and nothing is destroyed twice.
    engine::World* w = &world();
    p->InvokeCallback(kFxSeconds, [w, ref] {
        if (engine::GameObject* o = ref.Get()) w->Destroy(o);
    });
}

void UpStats::Upgrade() {
    if (title.empty()) return;
    SpawnFx();
    if (Cam* c = cam()) c->CamShakeMicro();
    // Kept from before the write, because the price belongs to the old level. At level 3, with a
    // base of 10 and a multiplier of 2, the charge is 40; calling Level() again after SetInt would
    // make it 80.
    const int h = Level();
    {
        // The level and its price in one commit: a crash keeps both or neither.
        DataManager* d = dataManager();
        DataManager::Transaction t(d);
        // At INT32_MAX the level stays there instead of overflowing.
        if (d) d->SetInt(LevelKey(), engine::SaturatingAdd(h, 1));
        if (Player* p = player()) {
            if (diskPriceBase != 0)
                p->UseDisk(DiskPrice(h));
            else
                p->UseCoins(CoinPrice(h));
        }
    }
    // SetStats reads the saved levels, so it has to follow the write above.
    if (Player* p = player()) p->SetStats();
    if (MenuGame* hud = Hud())
        if (Mission* m = hud->currentMission()) m->UpdateMission();
    if (Game* g = game()) g->EventUpgrade();
    // Last, so that the title, the next price and the affordability reflect the new level and what
    // is left after paying.
    UpdateUpgrade();
}

bool UpStats::InBuyState() const {
    // A row without an image or an action sprite is never in the buy state, and BuyState then
    // changes nothing either.
    const engine::UiImage* i = _image.Get();
    return i && !actionSprite.IsEmpty() && i->sprite == actionSprite;
}

void UpStats::BuyState() {
    if (engine::UiImage* i = _image.Get(); i && !actionSprite.IsEmpty()) i->sprite = actionSprite;
}

void UpStats::NormalState() {
    if (engine::UiImage* i = _image.Get(); i && !normalSprite.IsEmpty()) i->sprite = normalSprite;
}

}  // namespace Vornik
