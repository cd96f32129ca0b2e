#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/flow/AMenu.h"
#include "game/merge/Item.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Vornik {

class Slot;
struct ItemSettings;
struct MapSettings;

// The board: its cells and the items on them. Built on its first frame from the saved board (key
// "MERGEGRID_" + Name) or from the start layout, written back whenever the data store saves.
// Every item that ever reaches the board is made here.
class MergeGrid : public AMenu {
public:
    static constexpr const char* GRID_NAME = "MERGEGRID_";
    static constexpr const char* TUTO_MERGE_END = "TutoMergeEnd";
    // A saved board that could not be read whole is copied here before anything overwrites it.
    static constexpr const char* DAMAGED_SUFFIX = "_DAMAGED";
    static constexpr float kTutoSeconds = 4.5f;
    // Flights of new pieces take 0.1 s next door and up to 0.5 s across 1000 units or more.
    static constexpr float kFlightMin = 0.1f;
    static constexpr float kFlightMax = 0.5f;
    static constexpr float kFlightFar = 1000;

    struct SerializedSlot {
        Item::Serialized item;
        int32_t index = 0;
        void Fields(engine::FieldVisitor& v) {
            v("item", item);
            v("index", index);
        }
    };

    // The saved board: JsonHelper's {"Items":[...]} plus the UTC milliseconds it was written at, so
    // recharge times stay right even across runs in which the board was never opened (the data
    // store's last-connection time moves on every save).
    struct SavedBoard {
        std::vector<SerializedSlot> Items;
        int64_t savedAt = 0;
        void Fields(engine::FieldVisitor& v) {
            v("Items", Items);
            v("savedAt", savedAt);
        }
    };

    std::string Name;
    engine::TemplateRef _settings;     // the start layout
    engine::TemplateRef itemTemplate;  // the one template every item is built from
    engine::Ref<engine::RectTransform> slotsContent;
    engine::Ref<engine::RectTransform> itemsContent;
    engine::Ref<engine::GameObject> tutoFinger;
    // Cells per row, for the neighbour rule (the cell container's layout shows the same rows).
    int columns = 6;

    std::string SaveKey() const { return GRID_NAME + Name; }
    // Copies the saved board to SaveKey() + DAMAGED_SUFFIX, for a piece whose own saved state
    // could not be read while the board was built from it.
    void KeepSavedBoardAside(const std::string& why);
    const std::vector<Slot*>& slots() const { return _slotPtrs; }
    std::vector<Item*> items() const;
    // The live item sitting in `slot`, or null.
    Item* ItemAt(const Slot* slot) const;

    Item* GenerateItemAtSlot(Slot* slot, const ItemSettings& itemSettings, Item::Status status,
                             const std::string& actionSave);
    Slot* GetRandomEmptySlot();
    std::vector<Item*> GetAllMergableItems(Item* item);
    // The boxed items in the cells beside `item` (left, right, above, below; rows end at row ends).
    std::vector<Item*> GetItemArround(Item* item);
    void Remove(Item* item);
    // Takes an item off the board now (list and cell) and destroys its object at the end of the frame,
    // so a save in the same frame cannot write it.
    void DestroyItem(Item* item);
    void SetMergeSettings(const MapSettings& mapSettings);
    void GenerateGridFromSave(const std::vector<SerializedSlot>& serializeds);
    void GenerateGridFromSettings(const MapSettings& mapSettings);
    void PlaceV2(Item* item, Slot* slot);
    // Puts a new item where `from` is and flies it to its own cell.
    void FlyFrom(Item* item, Item* from);
    void EndTuto();
    void OnSave();
    // When the board being loaded was saved (UTC ms): its own stamp, else the last connection.
    int64_t SavedAtMs() const;
    bool built() const { return _built; }
    // Lays the board out and loads it, once; later calls do nothing.
    void Build();
    // The board as the save holds it.
    std::string SaveText();

    void Wake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Load();
    void Clear();
    void GatherSlots();
    engine::Co PlaceAll();

    std::vector<engine::Ref<Slot>> _slots;
    std::vector<Slot*> _slotPtrs;
    std::vector<engine::Ref<Item>> _items;
    engine::RoutineHandle _endTuto;
    bool _built = false;
    int64_t _savedAt = 0;
};

}  // namespace Vornik
