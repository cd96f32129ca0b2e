#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/merge/DropTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vornik {

// The behaviour template of an item kind. Content names the behaviour by `type` ("Focus",
// "Generator", "Chest", "BonusStatScaler"; empty: the kind has none) and fills the fields that kind
// reads; every item of the kind gets its own behaviour built from this record (IAction::Create).
struct ActionSettings {
    std::string type;
    // Generator: charges when full and the seconds a full recharge takes.
    int32_t maxEnergy = 0;
    float recoverySpeed = 0;
    DropTable dropTable;
    // Chest: the kinds inside, released front first.
    std::vector<std::string> items;
    // BonusStatScaler: which bonus (0 Health, 1 Damages, 2 Coins) and how many percentage points.
    int32_t stat = 0;
    float value = 0;

    void Fields(engine::FieldVisitor& v) {
        v("type", type);
        v("maxEnergy", maxEnergy);
        v("recoverySpeed", recoverySpeed);
        v("dropTable", dropTable);
        v("items", items);
        v("stat", stat);
        v("value", value);
    }
};

// One kind of merge-board item, authored as a record under content/Items/. The `guid` is the key
// saves and rules use everywhere.
struct ItemSettings {
    std::string guid;
    int32_t price = 0;  // gems paid when sold; 0 or less: cannot be sold
    engine::TemplateRef sprite;
    std::string displayName;
    std::string description;
    ActionSettings action;

    void Fields(engine::FieldVisitor& v) {
        v("guid", guid);
        v("price", price);
        v("sprite", sprite);
        v("displayName", displayName);
        v("description", description);
        v("action", action);
    }
};

}  // namespace Vornik
