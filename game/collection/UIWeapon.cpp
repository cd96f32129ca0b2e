/*
 * Runs one weapon's card: it reads the weapon's template through an inactive copy, equips the
 * weapon on the hero and turns copies into levels. Taps go through the enclosing WeaponsList when
 * there is one, so the other cards lose their selected look before this one calls Select. The
 * weapon in hand is known by the name stored under WEAPON, which Select writes and
 * HeroHasThisWeapon reads. Methods that read the prototype call ItemName first, because that call
 * is what triggers Resolve.
 */
#include "game/collection/UIWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/collection/WeaponsList.h"
#include "game/combat/Character.h"
#include "game/combat/Weapon.h"
#include "game/flow/Game.h"

#include <algorithm>
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"
#include "game/services/Tr.h"

namespace Vornik {

void UIWeapon::Fields(engine::FieldVisitor& v) {
    v("weapon", weapon);
    v("weaponInfo", weaponInfo);
    v("weaponStats", weaponStats);
    UICard::Fields(v);
}

// Without a built copy the name is empty, and Select then stores nothing. A copy lacking the
// Weapon component still gives its name, but its unlock level is -1 and the getters below use
// their fallbacks.
void UIWeapon::Resolve() {
    engine::GameObject* o = BuildPrototype(weapon);
    Weapon* w = o ? o->GetComponent<Weapon>() : nullptr;
    if (o && !w)
        engine::Log::Error("weapon card \"{}\": \"{}\" has no Weapon component", gameObject()->name(),
                           weapon.path);
    _prototype = w;
    SetItem(o ? engine::Templates::CleanName(o->name()) : std::string(), w ? w->levelUnlock : -1);
}

RarityTier UIWeapon::rarity() {
    (void)ItemName();
    const Weapon* w = _prototype.Get();
    return w ? w->rarity : RarityTier::NONE;
}

// Damage multiplier at the card's level over the cooldown: a multiplier of 3 with a cooldown of
// 0.5 gives 6, and with a cooldown of 0 gives 3 / 0.1 = 30. A card without a weapon rates 0.
float UIWeapon::DamageRate() {
    (void)ItemName();
    const Weapon* w = _prototype.Get();
    if (!w) return 0;
    return Weapon::DamageMultiplierAt(w->damageMultiplier, w->rarity, Level()) /
           std::max(w->cooldown, kMinCooldown);
}

std::string UIWeapon::WeaponStatText() {
    (void)ItemName();
    const Weapon* w = _prototype.Get();
    return w ? w->GetWeaponStat() : weaponStats;
}

// Looked up on first need and kept; a failed search is repeated on the next call.
WeaponsList* UIWeapon::List() {
    if (!_weaponsList) _weaponsList = gameObject()->GetComponentInParent<WeaponsList>();
    return _weaponsList.Get();
}

void UIWeapon::Start() {
    RunStart();
}

// Reached from both WeaponsList::StartRoutine and Start. The flag keeps a second call from adding
// the button listeners twice, which would make one tap spend two upgrades.
void UIWeapon::RunStart() {
    if (_hasStartBeenExecuted) return;
    _hasStartBeenExecuted = true;
    StartCard(false);
    List();
    const DataManager* d = dataManager();
    if (d && !ItemName().empty() && d->GetString(WEAPON) == ItemName())
        Select();
    else
        Unselect();
    UpdateWeapon();
    if (engine::Button* b = bSelect.Get())
        b->onClick.AddListener(this, [this] {
            if (IsLockedByLevel()) return;
            if (WeaponsList* l = List())
                l->EquipWeapon(this);
            else
                Select();
        });
    if (engine::Button* b = bUpgrade.Get())
        b->onClick.AddListener(this, [this] {
            // Upgrade makes no check of its own, so the lock and the price are tested here at the
            // moment of the tap.
            if (IsLockedByLevel() || !CanUpgrade()) return;
            Upgrade();
            DataManager* data = dataManager();
            if (data && !data->GetBool(FIRST_EQUIP)) {
                data->SetBool(FIRST_EQUIP, true);
                if (WeaponsList* l = List()) l->EquipWeapon(this);
                Select();
            }
        });
}

bool UIWeapon::HeroHasThisWeapon() const {
    // The hero's instance is renamed when equipped; the remembered name says which weapon it is.
    const DataManager* d = dataManager();
    return d && !ItemName().empty() && d->GetString(WEAPON) == ItemName();
}

// The name is stored even when there is no hero yet, so a later start can still restore the
// choice.
void UIWeapon::Select() {
    ShowSelected(false);
    if (Player* p = player())
        if (Character* hero = p->hero()) hero->SetWeapon(weapon);
    if (DataManager* d = dataManager(); d && !ItemName().empty()) d->SetString(WEAPON, ItemName());
    WriteInfo();
}

void UIWeapon::WriteInfo() {
    if (WeaponsList* l = List()) {
        if (engine::Text* t = l->weaponInfo.Get()) t->SetText(TrRef(*this, weaponInfo));
        if (engine::Text* t = l->weaponStats.Get()) t->SetText(WeaponStatText());
    }
}

void UIWeapon::OnTextsChanged() {
    UICard::OnTextsChanged();
    if (HeroHasThisWeapon()) WriteInfo();
}

void UIWeapon::Unselect() {
    ShowUnselected();
}

void UIWeapon::AddWeapon() {
    AddCopy(false);
    UpdateWeapon();
}

void UIWeapon::UpdateWeapon() {
    RefreshCard(kWeaponsTab);
}

// Expects a caller that has already checked CanUpgrade. The card and the panel's statistics are
// rewritten after the transaction's block closes, so they show the new numbers.
void UIWeapon::Upgrade() {
    WeaponsList* l = List();
    const bool equipped = HeroHasThisWeapon();
    if (equipped && l) PunchInfo(l->weaponInfo.Get());
    FlyCoins();
    PunchCard();
    {
        // The copies spent and the coins they earn in one commit; the shower is only their picture.
        DataManager::Transaction t(dataManager());
        SpendCopies();
        AddCoinByWeaponRarity();
    }
    UpdateWeapon();
    if (equipped && l)
        if (engine::Text* t = l->weaponStats.Get()) t->SetText(WeaponStatText());
    if (Game* g = game()) g->EventWeaponUpgrade();
}

// The caller multiplies this by the level: a Normal weapon at level 3 pays 500 × 3 = 1500. NONE,
// the rarity of a card without a weapon, falls through to 100.
BigNumber UIWeapon::CoinsByRarity(RarityTier rarity) {
    switch (rarity) {
        case RarityTier::Normal:
            return BigNumber(500);
        case RarityTier::Rare:
            return BigNumber(100, 3);
        case RarityTier::Epic:
            return BigNumber(200, 30);
        case RarityTier::Legendary:
            return BigNumber(200, 63);
        case RarityTier::Nightmare:
            return BigNumber(1, 160);
        case RarityTier::NONE:
            break;
    }
    return BigNumber(100);
}

void UIWeapon::AddCoinByWeaponRarity() {
    if (Player* p = player()) p->AddCoins(CoinsByRarity(rarity()) * static_cast<double>(Level()));
}

}  // namespace Vornik
