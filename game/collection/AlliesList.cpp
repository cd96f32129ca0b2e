/*
 * Finds the ally cards below the panel once and marks those of the player's team as selected each
 * time the panel is enabled. Methods that search the cards call Collect first, so they also work
 * before Wake. The default text is written only while no ally was last selected.
 */
#include "game/collection/AlliesList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/collection/UIAlly.h"
#include "game/progression/Player.h"
#include "game/services/Tr.h"

namespace Vornik {

void AlliesList::Fields(engine::FieldVisitor& v) {
    v("characterInfo", characterInfo);
    v("characterStats", characterStats);
}

void AlliesList::Wake() {
    VnBehaviour::Wake();
    Collect();
}

// The flag is set before the search, so an empty result is not searched again and cards added
// later are not picked up.
void AlliesList::Collect() {
    if (_collected) return;
    _collected = true;
    for (UIAlly* card : gameObject()->GetComponentsInChildren<UIAlly>(true)) uiAllies.emplace_back(card);
}

void AlliesList::OnEnable() {
    SelectAllTeam();
    // Tested after the team's cards were selected, so a `lastSelected` set by then keeps its text.
    if (!lastSelected) WriteDefaultInfo();
}

void AlliesList::WriteDefaultInfo() {
    if (engine::Text* t = characterInfo.Get()) t->SetText(Tr(*this, "allies.info"));
}

void AlliesList::OnTextsChanged() {
    if (!lastSelected) WriteDefaultInfo();
}

// Rebuilds the member list from the player, skipping empty slots; without a player it ends up
// empty. Members with no card stay in the list but select nothing.
void AlliesList::SelectAllTeam() {
    Collect();
    charaInTeam.clear();
    if (const Player* p = player())
        for (const engine::TemplateRef& member : p->team)
            if (!member.IsEmpty()) charaInTeam.push_back(member);
    for (const engine::TemplateRef& member : charaInTeam)
        if (UIAlly* c = FindCard(uiAllies, member.ObjectName())) c->Select(true);
}

void AlliesList::EquipAlly(UIAlly* newUIA) {
    if (newUIA) newUIA->Select(false);
}

void AlliesList::UnselectOldAlly(const engine::TemplateRef& character) {
    Collect();
    // Compares whole templates, unlike Card, which goes by name, and stops at the first match.
    for (const engine::Ref<UIAlly>& ref : uiAllies)
        if (UIAlly* c = ref.Get(); c && c->character == character) {
            c->Unselect();
            return;
        }
}

UIAlly* AlliesList::Card(const std::string& name) {
    Collect();
    return FindCard(uiAllies, name);
}

void AlliesList::NewAlly(const engine::TemplateRef& character) {
    if (UIAlly* c = Card(character.ObjectName()))
        c->AddCharacter();
    else
        engine::Log::Warn("won ally \"{}\" has no card; ignored", character.path);
}

void AlliesList::CheckUnlockAllAllies() {
    Collect();
    CheckUnlockAll(uiAllies);
}

}  // namespace Vornik
