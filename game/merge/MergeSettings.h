#pragma once
#include "engine/core/FieldVisitor.h"

#include <map>
#include <string>
#include <vector>

namespace Vornik {

class Item;

// What happens when one item is dropped on another. The only outcome the game has: the target
// becomes `newItem` and the dragged piece goes; now and then a bonus copy appears in a bubble.
struct SimpleMerge {
    // Chances (out of kBubbleDraw) that a merge also offers a bubble copy of its result.
    static constexpr int kBubbleDraw = 101;
    static constexpr int kBubbleBelowOrAt = 2;

    std::string newItem;  // the result kind's guid

    // `a` was dragged onto `b`.
    void OnMerge(Item* a, Item* b) const;
    void MergeItems(Item* a, Item* b) const;
    void SpawnBubble(Item* near) const;

    void Fields(engine::FieldVisitor& v) { v("newItem", newItem); }
};

// One rule of a family: the family's kind may be dropped on `item`.
struct Merge {
    std::string item;
    SimpleMerge mergeAction;
    void Fields(engine::FieldVisitor& v) {
        v("item", item);
        v("mergeAction", mergeAction);
    }
};

// The rules of one dragged kind. Rules are directed: the dragged kind's family decides.
struct MergeFamily {
    std::string item;
    std::vector<Merge> merges;
    void Fields(engine::FieldVisitor& v) {
        v("item", item);
        v("merges", merges);
    }
};

// Every merge rule of the board (content/Items/MergeSettings.json).
struct MergeSettings {
    std::vector<MergeFamily> _mergeFamilies;

    // Kind id → its rules; when two families name the same kind, the later one wins.
    std::map<std::string, std::vector<Merge>> Get() const;

    void Fields(engine::FieldVisitor& v) { v("_mergeFamilies", _mergeFamilies); }
};

// A start layout of the board (content/Items/StartLayout.json): one node per cell, in cell order.
struct MapSettings {
    struct Node {
        std::string guid;  // empty: the cell starts free
        int32_t status = 1;
        void Fields(engine::FieldVisitor& v) {
            v("guid", guid);
            v("status", status);
        }
    };
    std::vector<Node> nodes;
    void Fields(engine::FieldVisitor& v) { v("nodes", nodes); }
};

}  // namespace Vornik
