/*
 * Builds the behaviour named by an item's settings and supplies the plain selection of Focus.
 * Create only constructs; Init then ties the behaviour to its item, which OnSelect needs.
 */
#include "game/merge/IAction.h"

#include "engine/core/Log.h"
#include "game/framework/ResourcesManager.h"
#include "game/merge/BonusStatScaler.h"
#include "game/merge/Chest.h"
#include "game/merge/Generator.h"
#include "game/merge/Item.h"
#include "game/merge/ItemObserver.h"
#include "game/merge/ItemSettings.h"
#include "game/merge/MergeController.h"

namespace Vornik {

// Callers must expect null: an empty type gives it silently, as an item without behaviour, and an
// unknown one gives it with an error logged.
std::unique_ptr<IAction> IAction::Create(const ActionSettings& s) {
    if (s.type.empty()) return nullptr;
    if (s.type == "Focus") return std::make_unique<Focus>();
    if (s.type == "Generator") return std::make_unique<Generator>(s);
    if (s.type == "Chest") return std::make_unique<Chest>(s);
    if (s.type == "BonusStatScaler") return std::make_unique<BonusStatScaler>(s);
    engine::Log::Error("merge item behaviour \"{}\" does not exist; the item gets none", s.type);
    return nullptr;
}

void IAction::Init(Item* owner, const std::string&) {
    _item = owner;
}

void Focus::OnSelect() {
    Item* owner = item();
    MergeController* c = MergeController::Instance();
    const ResourcesManager* r = VnBehaviour::RESOURCESMANAGER.Get();
    const ItemSettings* kind = owner && r ? r->GetItemSettings(owner->guid) : nullptr;
    ItemObserver* o = c ? c->selectedObserver.Get() : nullptr;
    if (!kind || !o) return;
    // Just one of the two flags is true, depending on whether the price is above 0. Focus has no
    // charges to refill, so it passes no callback.
    o->Init(owner, kind->price > 0, kind->price <= 0, nullptr);
}

}  // namespace Vornik
