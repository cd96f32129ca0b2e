/*
 * Hands out a stored list of item kinds, one per click, from the front of the list into a random
 * empty slot, and leaves the board once the list is used up. The list starts as the settings'
 * contents and is replaced by a saved one if that can be read. Serialize writes what remains in
 * the form InitFromSave reads.
 */
#include "game/merge/Chest.h"

#include "engine/core/Log.h"
#include "game/framework/JsonPlainArray.h"
#include "game/framework/ResourcesManager.h"
#include "game/merge/Item.h"
#include "game/merge/ItemSettings.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeGrid.h"

namespace Vornik {

Chest::Chest(const ActionSettings& settings) : items(settings.items) {}

void Chest::Init(Item* owner, const std::string& save) {
    IAction::Init(owner, save);
    InitFromSave(save);
}

void Chest::InitFromSave(const std::string& save) {
    // Without a save the contents from the settings stay. A readable but empty list does replace
    // them, and the next click then removes the chest.
    if (save.empty()) return;
    bool ok = false;
    std::vector<std::string> saved = JsonPlainArray::FromJson<std::string>(save, &ok);
    if (!ok) {
        // A chest whose list cannot be read keeps its kind's full contents rather than none.
        engine::Log::Error("chest \"{}\": saved contents \"{}\" cannot be read; it starts full",
                           item() ? item()->guid : std::string(), save);
        return;
    }
    items = std::move(saved);
}

void Chest::OnClick() {
    MergeController* c = MergeController::Instance();
    MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr;
    Item* owner = item();
    if (!grid || !owner) return;
    const ResourcesManager* r = VnBehaviour::RESOURCESMANAGER.Get();
    // Kinds the game no longer has are dropped from the list instead of blocking it.
    while (!items.empty() && !(r && r->GetItemSettings(items.front()))) items.erase(items.begin());
    if (items.empty()) {
        c->Unselect(false);
        grid->DestroyItem(owner);
        return;
    }
    Slot* cell = grid->GetRandomEmptySlot();
    // On a full board the click changes nothing more: the front entry is still in the list for a
    // later click.
    if (!cell) return;
    // Copied, because the erase below would leave a reference to the front entry pointing at
    // something else.
    const std::string next = items.front();
    items.erase(items.begin());
    owner->Cue("chest.open");
    GenerateItem(cell, next);
    // The click that hands out the last entry also removes the chest: with two entries, the first
    // click leaves one and the second places it and destroys the chest. This follows GenerateItem,
    // which still needs the chest's item as the starting point of the flight.
    if (items.empty()) {
        c->Unselect(false);
        grid->DestroyItem(owner);
    }
}

void Chest::GenerateItem(Slot* slot, const std::string& guid) {
    MergeController* c = MergeController::Instance();
    MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr;
    const ResourcesManager* r = VnBehaviour::RESOURCESMANAGER.Get();
    const ItemSettings* kind = r ? r->GetItemSettings(guid) : nullptr;
    if (!grid || !kind) return;
    if (Item* made = grid->GenerateItemAtSlot(slot, *kind, Item::Status::Mergable, ""))
        grid->FlyFrom(made, item());
}

std::string Chest::Serialize() const {
    return JsonPlainArray::ToJson(items);
}

}  // namespace Vornik
