#pragma once
#include "engine/core/FieldVisitor.h"

#include <cstdint>
#include <string>

namespace Vornik {

// One kind of merge-board item, authored as a record under content/Items/. The `guid` is the key
// saves and rules use everywhere.
struct ItemSettings {
    std::string guid;
    int32_t price = 0;  // gems paid when sold; 0 or less: cannot be sold
    engine::TemplateRef sprite;
    std::string displayName;
    std::string description;

    void Fields(engine::FieldVisitor& v) {
        v("guid", guid);
        v("price", price);
        v("sprite", sprite);
        v("displayName", displayName);
        v("description", description);
    }
};

}  // namespace Vornik
