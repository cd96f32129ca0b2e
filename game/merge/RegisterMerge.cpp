/*
 * Registers the merge board's component types with the registry passed in, each under a string
 * name equal to its class name. It keeps no state of its own.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/framework/RegisterFramework.h"
#include "game/merge/ActionUtils.h"
#include "game/merge/Energy.h"
#include "game/merge/EnergyGenerator.h"
#include "game/merge/EnergyObserver.h"
#include "game/merge/EnergyPopup.h"
#include "game/merge/Item.h"
#include "game/merge/ItemObserver.h"
#include "game/merge/ItemUI.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeGrid.h"
#include "game/merge/Slot.h"

namespace Vornik {

void RegisterMerge(engine::ComponentRegistry& registry) {
    // The type and the string are independent: renaming a class leaves its registered name
    // unchanged, so data that uses the name depends on the string.
    registry.Add<ActionUtils>("ActionUtils");
    registry.Add<Energy>("Energy");
    registry.Add<EnergyGenerator>("EnergyGenerator");
    registry.Add<EnergyObserver>("EnergyObserver");
    registry.Add<EnergyPopup>("EnergyPopup");
    registry.Add<Item>("Item");
    registry.Add<ItemObserver>("ItemObserver");
    registry.Add<ItemUI>("ItemUI");
    registry.Add<MergeController>("MergeController");
    registry.Add<MergeGrid>("MergeGrid");
    registry.Add<Slot>("Slot");
}

}  // namespace Vornik
