/*
 * Binds a collection card to one ally character and to the player's team. Resolve builds a hidden
 * copy of the character, from which the rarity, unlock level and attack figures are read. A tap
 * goes through the allies list when there is one and straight to Select otherwise; Select lights
 * the card, updates the team and writes the list's shared text lines. Those lines belong to
 * whichever card is the list's `lastSelected`. Copies and levels are kept by the base card, apart
 * from the level write, which is overridden here.
 */
#include "game/collection/UIAlly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/collection/AlliesList.h"
#include "game/combat/Character.h"
#include "game/combat/CharacterAttack.h"
#include "game/combat/Weapon.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"
#include "game/progression/StatType.h"
#include "game/services/Tr.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vornik {

namespace {
constexpr float kPercent = 100.0f;
}

void UIAlly::Fields(engine::FieldVisitor& v) {
    v("character", character);
    v("characterInfo", characterInfo);
    v("characterStats", characterStats);
    UICard::Fields(v);
}

// If the build fails the name stays empty, and the card then reads as level 0 with no copies.
// Without a Character the unlock level is -1, which no player level of 0 or more falls below, so
// the card is not locked.
void UIAlly::Resolve() {
    engine::GameObject* o = BuildPrototype(character);
    Character* c = o ? o->GetComponent<Character>() : nullptr;
    if (o && !c)
        engine::Log::Error("ally card \"{}\": \"{}\" has no Character component", gameObject()->name(),
                           character.path);
    _prototype = c;
    SetItem(o ? engine::Templates::CleanName(o->name()) : std::string(), c ? c->levelUnlock : -1);
}

void UIAlly::WriteLevel(int level) {
    if (DataManager* d = dataManager(); d && !ItemName().empty()) d->SetAllyLevel(ItemName(), level);
}

// The parent lookup is kept once it succeeds and tried again on the next call while it has not.
AlliesList* UIAlly::List() {
    if (!_alliesList) _alliesList = gameObject()->GetComponentInParent<AlliesList>();
    return _alliesList.Get();
}

void UIAlly::Wake() {
    UICard::Wake();
    List();
}

void UIAlly::Start() {
    StartCard(true);
    UpdateCharacter();
    if (engine::Button* b = bSelect.Get())
        b->onClick.AddListener(this, [this] {
            // A tap on a card that is already lit does nothing, so it does not add the ally to the
            // team again.
            if (IsSelected() || IsLockedByLevel()) return;
            if (AlliesList* l = List())
                l->EquipAlly(this);
            else
                Select(false);
        });
    if (engine::Button* b = bUpgrade.Get())
        b->onClick.AddListener(this, [this] {
            if (IsLockedByLevel() || !CanUpgrade()) return;
            Upgrade();
            const Player* p = player();
            // An upgrade also equips the ally when the team has nobody in front; otherwise the
            // team stays as it is.
            if (p && (p->team.empty() || p->team.front().IsEmpty())) {
                if (AlliesList* l = List())
                    l->EquipAlly(this);
                else
                    Select(false);
            }
        });
}

bool UIAlly::FirstInTeam() const {
    const Player* p = player();
    return p && !p->team.empty() && p->team.front() == character;
}

// With `start` true, an ally already in the team is only displayed. With `start` false,
// AddTeamMember is called even for a present member, since this is a player's choice and not a
// refresh.
void UIAlly::Select(bool start) {
    ShowSelected(true);
    // Showing the team as it is must not add its members again: the team would fill with copies
    // of them and lose its order.
    Player* p = player();
    const bool inTeam = p && std::find(p->team.begin(), p->team.end(), character) != p->team.end();
    if (p && !(start && inTeam)) p->AddTeamMember(character, start);
    WriteInfo();
}

void UIAlly::WriteInfo() {
    if (AlliesList* l = List()) {
        l->lastSelected = this;
        if (engine::Text* t = l->characterInfo.Get()) t->SetText(TrRef(*this, characterInfo));
    }
    UpdateCharacterStat();
}

void UIAlly::OnTextsChanged() {
    UICard::OnTextsChanged();
    // The text lines are shared by all the cards of the list, so a card that was not the last
    // selected must not write over them.
    if (AlliesList* l = List(); l && l->lastSelected.Get() == this) WriteInfo();
}

void UIAlly::Unselect() {
    ShowUnselected();
}

void UIAlly::AddCharacter() {
    AddCopy(true);
    UpdateCharacter();
}

void UIAlly::UpdateCharacter() {
    RefreshCard(kAlliesTab);
}

// Asking for the name first makes Resolve run, which is what fills `_prototype`. AttackBonus and
// CharacterStatText rely on the same step.
RarityTier UIAlly::rarity() {
    (void)ItemName();
    const Character* c = _prototype.Get();
    return c ? c->rarity : RarityTier::NONE;
}

// Multiplies the weapon's damage multiplier, its balance multiplier and the ally's upgrade
// multiplier. For example 1.5 x 0.8 x 1.25 = 1.5, which the card writes as 150. A missing weapon
// or attack component counts as 1.
float UIAlly::AttackBonus(float* cooldown) {
    (void)ItemName();
    const Character* c = _prototype.Get();
    if (!c) return 0;
    // An ally fights with its default weapon: its numbers count in the bonus.
    float weaponFactor = 1;
    if (!c->weaponDefault.IsEmpty())
        if (engine::GameObject* w = BuildPrototype(c->weaponDefault)) {
            if (const Weapon* weapon = w->GetComponent<Weapon>()) {
                weaponFactor = weapon->GetDamageMultiplier() * weapon->balanceMultiplier;
                if (cooldown) *cooldown = weapon->cooldown;
            }
            // The weapon is built just to read its numbers. Left alone, one more would pile up
            // under the card at each call.
            world().Destroy(w);
        }
    const CharacterAttack* attack = c->gameObject()->GetComponentInChildren<CharacterAttack>(true);
    const float upgrade =
        attack ? attack->GetUpgradeMultiplier(StatType::AttackBase, c->rarity, ItemName()) : 1;
    return weaponFactor * upgrade;
}

float UIAlly::DamageRate() {
    // AttackBonus writes the cooldown only when it finds a weapon, so 1 second stands for none.
    // The floor of 0.1 bounds the rate: a bonus of 1.5 with a cooldown of 0.05 gives 15, not 30.
    float cooldown = 1;
    const float bonus = AttackBonus(&cooldown);
    return bonus / std::max(cooldown, kMinCooldown);
}

std::string UIAlly::CharacterStatText() {
    (void)ItemName();
    if (!_prototype.Get()) return characterStats;
    return Tr(*this, "weapon.bonus", {fmt::format("{:.0f}", AttackBonus() * kPercent)});
}

void UIAlly::UpdateCharacterStat() {
    if (AlliesList* l = List())
        if (engine::Text* t = l->characterStats.Get()) t->SetText(CharacterStatText());
}

// Tests nothing itself: the button's listener checks the lock and CanUpgrade first. The copies
// must be spent before the two updates, which read the new level back.
void UIAlly::Upgrade() {
    AlliesList* l = List();
    if (FirstInTeam() && l) PunchInfo(l->characterInfo.Get());
    FlyCoins();
    PunchCard();
    SpendCopies();
    UpdateCharacter();
    UpdateCharacterStat();
    if (Game* g = game()) g->EventAllyUpgrade();
}

}  // namespace Vornik
