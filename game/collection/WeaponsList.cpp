/*
 * Gathers the weapon cards under the panel and keeps one of them selected. StartRoutine fills
 * uiWeapons, so Card and CheckUnlockAllWeapons run it first and work even if the panel has not
 * started.
 */
#include "game/collection/WeaponsList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/collection/UIWeapon.h"
#include "game/services/Tr.h"

#include <string>

namespace Vornik {

void WeaponsList::Fields(engine::FieldVisitor& v) {
    v("weaponInfo", weaponInfo);
    v("weaponStats", weaponStats);
}

void WeaponsList::Start() {
    StartRoutine();
}

void WeaponsList::StartRoutine() {
    if (_hasStartBeenExecuted) return;
    // Set before the loop, so a call that comes back here while the cards start returns at once.
    _hasStartBeenExecuted = true;
    for (UIWeapon* card : gameObject()->GetComponentsInChildren<UIWeapon>(true)) {
        card->RunStart();
        uiWeapons.emplace_back(card);
    }
    WriteDefaultInfo();
}

// A held weapon's card writes its own lines, and this text must not replace them.
void WeaponsList::WriteDefaultInfo() {
    // Until a weapon is in hand, the panel says what weapons are for.
    for (const engine::Ref<UIWeapon>& ref : uiWeapons)
        if (const UIWeapon* c = ref.Get(); c && c->HeroHasThisWeapon()) return;
    if (engine::Text* t = weaponInfo.Get()) t->SetText(Tr(*this, "weapons.info"));
}

void WeaponsList::OnTextsChanged() {
    WriteDefaultInfo();
}

// The new card is unselected along with the rest, then selected last. Null clears the selected
// looks but leaves the hero's weapon and the stored name as they are.
void WeaponsList::EquipWeapon(UIWeapon* newUIW) {
    for (const engine::Ref<UIWeapon>& ref : uiWeapons)
        if (UIWeapon* c = ref.Get()) c->Unselect();
    if (newUIW) newUIW->Select();
}

UIWeapon* WeaponsList::Card(const std::string& name) {
    StartRoutine();
    return FindCard(uiWeapons, name);
}

void WeaponsList::NewWeapon(const engine::TemplateRef& weapon) {
    if (UIWeapon* c = Card(weapon.ObjectName()))
        c->AddWeapon();
    else
        engine::Log::Warn("won weapon \"{}\" has no card; ignored", weapon.path);
}

void WeaponsList::CheckUnlockAllWeapons() {
    StartRoutine();
    CheckUnlockAll(uiWeapons);
}

}  // namespace Vornik
