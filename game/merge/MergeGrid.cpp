/*
 * Builds the board from the saved text or the start layout, keeps the list of live items and
 * writes them back when the data store saves. Wake collects the cells, then Start calls Build,
 * which settles the layout before Load creates the items. GenerateItemAtSlot creates and registers
 * a piece without positioning it; PlaceV2 puts it on its cell at once and FlyFrom sends it there
 * from another item. Occupancy is held twice, in the slot's empty flag and in the item's slot, so
 * code that moves or removes items has to update both.
 */
#include "game/merge/MergeGrid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RecordJson.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/merge/ItemUI.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeSettings.h"
#include "game/merge/Slot.h"

#include <algorithm>
#include <set>

namespace Vornik {

void MergeGrid::Fields(engine::FieldVisitor& v) {
    v("Name", Name);
    v("_settings", _settings);
    v("itemTemplate", itemTemplate);
    v("slotsContent", slotsContent);
    v("itemsContent", itemsContent);
    v("tutoFinger", tutoFinger);
    v("columns", columns);
}

// Inactive children are passed over, so positions in _slotPtrs count active cells. Those positions
// are what saved indices and start layout nodes refer to on loading, so reordering the cells moves
// the pieces of existing saves.
void MergeGrid::GatherSlots() {
    _slots.clear();
    _slotPtrs.clear();
    engine::RectTransform* content = slotsContent.Get();
    if (!content) return;
    engine::GameObject* go = content->gameObject();
    for (size_t i = 0; i < go->childCount(); ++i) {
        engine::GameObject* c = go->child(i);
        if (!c->activeSelf()) continue;
        if (Slot* s = c->GetComponent<Slot>()) {
            _slots.push_back(s);
            _slotPtrs.push_back(s);
        }
    }
}

void MergeGrid::Wake() {
    AMenu::Wake();
    GatherSlots();
    if (DataManager* d = dataManager()) {
        d->onSave().AddListener(this, [this] { OnSave(); });
        // The hint was already finished in an earlier run, so the finger goes before OnEnable's
        // timer can matter.
        if (d->GetBool(TUTO_MERGE_END))
            if (engine::GameObject* f = tutoFinger.Get()) world().Destroy(f);
    }
}

void MergeGrid::Start() {
    Build();
}

void MergeGrid::Build() {
    if (_built) return;
    if (engine::RectTransform* items = itemsContent.Get())
        if (engine::RectTransform* cells = slotsContent.Get()) {
            items->SetAnchors(cells->anchorMin(), cells->anchorMax());
            items->SetPivot(cells->pivot());
            items->SetSizeDelta(cells->sizeDelta());
            items->SetAnchoredPosition(cells->anchoredPosition());
        }
    // The cells get their positions from the layout; without a rebuild now, Load would place items
    // by positions not yet computed.
    if (engine::RectTransform* cells = slotsContent.Get()) engine::LayoutRebuilder::ForceRebuild(cells);
    Load();
    // Set after Load, so a save arriving during loading is ignored by OnSave and cannot overwrite
    // the stored board with half of it.
    _built = true;
}

void MergeGrid::Load() {
    DataManager* d = dataManager();
    const std::string text = d ? d->GetString(SaveKey()) : std::string();
    MapSettings layout;
    // The layout is loaded even when a save exists, because it is the fallback if that save cannot
    // be parsed.
    const bool hasLayout = !_settings.IsEmpty() && [&] {
        const ResourcesManager* r = resourcesManager();
        auto loaded = r ? r->LoadJson<MapSettings>(_settings.path) : std::nullopt;
        if (loaded) layout = std::move(*loaded);
        return loaded.has_value();
    }();
    // No save yet means a first start. Without a layout either, the board stays empty.
    if (text.empty()) {
        if (hasLayout) GenerateGridFromSettings(layout);
        return;
    }
    SavedBoard saved;
    std::string error;
    if (!engine::RecordJson::FromJson(text, saved, &error)) {
        // Never lose the only copy: the unreadable board is kept aside, the player gets a new one.
        engine::Log::Error(
            "merge board \"{}\": the saved board cannot be read; kept aside as \"{}\", starting from the "
            "start layout ({})",
            SaveKey(), SaveKey() + DAMAGED_SUFFIX, error);
        if (d) d->SetString(SaveKey() + DAMAGED_SUFFIX, text);
        if (hasLayout) GenerateGridFromSettings(layout);
        return;
    }
    // Visible through SavedAtMs while the pieces are being created, then reset to 0 so that items
    // made later do not see the old stamp.
    _savedAt = saved.savedAt;
    GenerateGridFromSave(saved.Items);
    _savedAt = 0;
}

void MergeGrid::KeepSavedBoardAside(const std::string& why) {
    DataManager* d = dataManager();
    if (!d) return;
    engine::Log::Error("merge board \"{}\": {}; the saved board is kept aside as \"{}\"", SaveKey(), why,
                       SaveKey() + DAMAGED_SUFFIX);
    // One key holds the copy, so a later call replaces an earlier one. It copies what the store
    // holds at that moment, so it has to run before OnSave writes the new board.
    d->SetString(SaveKey() + DAMAGED_SUFFIX, d->GetString(SaveKey()));
}

int64_t MergeGrid::SavedAtMs() const {
    // A stamp of 0 means no board is being loaded or the save carries none; the last connection is
    // used then, or the present time when there is no data store.
    if (_savedAt > 0) return _savedAt;
    const DataManager* d = dataManager();
    return d ? d->GetLastConnection() : world().clock().NowMs();
}

// Bad entries are left out one by one so that the rest of the board survives. It does not clear
// the board first, unlike GenerateGridFromSettings, and so expects an empty one.
void MergeGrid::GenerateGridFromSave(const std::vector<SerializedSlot>& serializeds) {
    const ResourcesManager* r = resourcesManager();
    std::set<int> taken;
    int skipped = 0;
    for (const SerializedSlot& s : serializeds) {
        if (!Item::IsValidStatus(s.item.status)) {
            engine::Log::Error("merge board \"{}\": item \"{}\" has no status {}; left out", SaveKey(),
                               s.item.guid, s.item.status);
            ++skipped;
            continue;
        }
        // SaveText writes bubbles too, but they are dropped on loading. This is intended loss, so
        // it does not count as skipped and causes no copy to be kept.
        if (static_cast<Item::Status>(s.item.status) == Item::Status::InBubble) continue;
        // The first entry for a cell wins: with two entries for index 5, the second is logged and
        // left out.
        if (s.index < 0 || s.index >= static_cast<int>(_slotPtrs.size()) || taken.count(s.index)) {
            engine::Log::Error(
                "merge board \"{}\": item \"{}\" is in cell {}, which the board has not or which is taken; "
                "left out",
                SaveKey(), s.item.guid, s.index);
            ++skipped;
            continue;
        }
        const ItemSettings* kind = r ? r->GetItemSettings(s.item.guid) : nullptr;
        if (!kind) {
            engine::Log::Error("merge board \"{}\": no item kind \"{}\"; left out", SaveKey(), s.item.guid);
            ++skipped;
            continue;
        }
        // Marked after the kind check, so an entry of unknown kind does not block its cell for a
        // later valid one.
        taken.insert(s.index);
        Slot* cell = _slotPtrs[static_cast<size_t>(s.index)];
        Item* item =
            GenerateItemAtSlot(cell, *kind, static_cast<Item::Status>(s.item.status), s.item.actionSave);
        PlaceV2(item, cell);
    }
    // The store still holds the original text here, since OnSave does nothing until Build has
    // finished.
    if (skipped > 0)
        if (DataManager* d = dataManager()) {
            engine::Log::Error(
                "merge board \"{}\": {} saved item(s) left out; the saved board is kept aside as \"{}\"",
                SaveKey(), skipped, SaveKey() + DAMAGED_SUFFIX);
            d->SetString(SaveKey() + DAMAGED_SUFFIX, d->GetString(SaveKey()));
        }
}

void MergeGrid::SetMergeSettings(const MapSettings& mapSettings) {
    GenerateGridFromSettings(mapSettings);
}

void MergeGrid::Clear() {
    for (auto& ref : _items)
        if (Item* i = ref.Get(); i && !i->gameObject()->IsDestroying()) {
            // The object is destroyed later, so the cell has to be freed by hand for the pieces
            // that are generated right after.
            if (Slot* s = i->slot()) s->setEmpty(true);
            world().Destroy(i->gameObject());
        }
    _items.clear();
}

void MergeGrid::GenerateGridFromSettings(const MapSettings& mapSettings) {
    Clear();
    const ResourcesManager* r = resourcesManager();
    // Node k belongs to cell k, and an empty guid leaves that cell free. With 6 columns, node 8 is
    // the third cell of the second row. The size check follows the guid check, so surplus empty
    // nodes are harmless.
    for (size_t k = 0; k < mapSettings.nodes.size(); ++k) {
        const MapSettings::Node& node = mapSettings.nodes[k];
        if (node.guid.empty()) continue;
        if (k >= _slotPtrs.size()) {
            engine::Log::Error("merge board \"{}\": the start layout has more nodes than the board has cells",
                               SaveKey());
            break;
        }
        const ItemSettings* kind = r ? r->GetItemSettings(node.guid) : nullptr;
        if (!kind || !Item::IsValidStatus(node.status)) continue;
        Item* item = GenerateItemAtSlot(_slotPtrs[k], *kind, static_cast<Item::Status>(node.status), "");
        PlaceV2(item, _slotPtrs[k]);
    }
}

// Expects a free cell; it does not check for a piece already there. Returns null when the slot or
// item container is absent or the template has no Item, and in the last case the half-made object
// is destroyed. The caller still has to position the result.
Item* MergeGrid::GenerateItemAtSlot(Slot* slot, const ItemSettings& itemSettings, Item::Status status,
                                    const std::string& actionSave) {
    engine::RectTransform* parent = itemsContent.Get();
    if (!slot || !parent) return nullptr;
    engine::GameObject* go = engine::Templates::Instantiate(world(), itemTemplate, parent->gameObject());
    Item* item = go ? go->GetComponent<Item>() : nullptr;
    if (!item) {
        engine::Log::Error("merge board \"{}\": the item template \"{}\" has no Item", SaveKey(),
                           itemTemplate.path);
        if (go) world().Destroy(go);
        return nullptr;
    }
    go->SetName(itemSettings.guid);
    item->guid = itemSettings.guid;
    item->SetAction(IAction::Create(itemSettings.action), actionSave);
    if (ItemUI* view = item->ui.Get()) view->SetIcon(itemSettings.sprite);
    if (engine::RectTransform* r = item->rect())
        if (engine::RectTransform* cell = slot->gameObject()->GetComponent<engine::RectTransform>())
            r->SetSizeDelta(cell->sizeDelta());
    item->setSlot(slot);
    slot->setEmpty(false);
    item->setStatus(status);
    // From here on items(), ItemAt and SaveText see the piece.
    _items.push_back(item);
    return item;
}

std::vector<Item*> MergeGrid::items() const {
    std::vector<Item*> out;
    // An object awaiting destruction can still be reached through its Ref, so it is filtered out
    // as well; otherwise a piece removed this frame would still be saved or matched.
    for (const auto& ref : _items)
        if (Item* i = ref.Get(); i && !i->gameObject()->IsDestroying()) out.push_back(i);
    return out;
}

Item* MergeGrid::ItemAt(const Slot* slot) const {
    for (const auto& ref : _items)
        if (Item* i = ref.Get(); i && !i->gameObject()->IsDestroying() && i->slot() == slot) return i;
    return nullptr;
}

Slot* MergeGrid::GetRandomEmptySlot() {
    std::vector<Slot*> free;
    for (Slot* s : _slotPtrs)
        if (s->empty()) free.push_back(s);
    if (free.empty()) return nullptr;
    // The upper bound has to be exclusive, because free.size() is one past the last valid index.
    return free[static_cast<size_t>(world().random().Range(0, static_cast<int>(free.size())))];
}

std::vector<Item*> MergeGrid::GetAllMergableItems(Item* item) {
    std::vector<Item*> out;
    MergeController* c = MergeController::Instance();
    if (!item || !c) return out;
    // Locked pieces qualify as targets although they cannot be swapped; boxed and bubbled ones do
    // not. The item itself is in the result if its kind merges with its own, and callers have to
    // allow for that.
    for (Item* i : items())
        if ((i->status() == Item::Status::Mergable || i->status() == Item::Status::Locked) &&
            c->IsMergable(item, i))
            out.push_back(i);
    return out;
}

std::vector<Item*> MergeGrid::GetItemArround(Item* item) {
    std::vector<Item*> out;
    // A column count of zero would also make the modulo below divide by zero.
    if (!item || !item->slot() || columns <= 0) return out;
    const int m = item->slot()->Index();
    const int col = m % columns;
    for (Item* i : items()) {
        if (i->status() != Item::Status::InBox || !i->slot()) continue;
        const int k = i->slot()->Index();
        // Left and right need the column test because indices run on across rows. With 6 columns,
        // cell 12 starts a row, so cell 11 is not beside it; cell 8 has 7, 9, 2 and 14 as
        // neighbours. Above and below need no test, since an index outside the board matches no
        // cell.
        const bool beside = (k == m - 1 && col > 0) || (k == m + 1 && col < columns - 1);
        if (beside || k == m - columns || k == m + columns) out.push_back(i);
    }
    return out;
}

void MergeGrid::Remove(Item* item) {
    // Also sweeps out references to objects already gone, which is all that happens when item is
    // null.
    _items.erase(std::remove_if(_items.begin(), _items.end(),
                                [item](const engine::Ref<Item>& r) { return !r || r.Get() == item; }),
                 _items.end());
}

void MergeGrid::DestroyItem(Item* item) {
    if (!item) return;
    // The panel must not keep offering a piece that is gone (a bubble that burst while selected).
    if (MergeController* c = MergeController::Instance(); c && c->selected.Get() == item) c->Unselect(false);
    Remove(item);
    // Works because Remove came first: ItemAt would otherwise find this very item. The cell stays
    // occupied if another piece has already taken it over, such as one created there before this
    // one is destroyed.
    if (Slot* s = item->slot(); s && !ItemAt(s)) s->setEmpty(true);
    world().Destroy(item->gameObject());
}

void MergeGrid::PlaceV2(Item* item, Slot* slot) {
    // Accepts null so that the result of a failed GenerateItemAtSlot can be passed on directly.
    if (!item || !slot) return;
    engine::RectTransform* r = item->rect();
    engine::RectTransform* cell = slot->gameObject()->GetComponent<engine::RectTransform>();
    if (!r || !cell) return;
    r->SetAnchors(cell->anchorMin(), cell->anchorMax());
    r->SetAnchoredPosition(cell->anchoredPosition());
}

void MergeGrid::FlyFrom(Item* item, Item* from) {
    if (!item || !from || !item->slot()) return;
    engine::RectTransform* r = item->rect();
    engine::RectTransform* start = from->rect();
    engine::RectTransform* cell = item->slot()->gameObject()->GetComponent<engine::RectTransform>();
    if (!r || !start || !cell) return;
    r->SetAnchors(start->anchorMin(), start->anchorMax());
    r->SetAnchoredPosition(start->anchoredPosition());
    // Leaves from under its maker, so quick taps on a generator or chest keep reaching it instead
    // of the piece still on its way out.
    const int under = from->gameObject()->siblingIndex();
    item->gameObject()->SetSiblingIndex(under);
    // The distance is capped at 1000 units, then mapped to a time: 500 units give 0.1 + 0.4 * 0.5
    // = 0.3 s, and 1500 units take 0.5 s like 1000.
    const float d = std::min((cell->anchoredPosition() - start->anchoredPosition()).Length(), kFlightFar);
    item->MoveToSlot(kFlightMin + (kFlightMax - kFlightMin) * d / kFlightFar, engine::Ease::Linear);
}

engine::Co MergeGrid::PlaceAll() {
    co_await engine::NextFrame();
    // Pieces in flight or held by the player are left alone, as snapping them to their cells would
    // break the motion. Tweens may be registered on the component or its object, so both are
    // asked.
    for (Item* i : items())
        if (!engine::tween::IsTweening(i) && !engine::tween::IsTweening(i->gameObject()) &&
            (!MergeController::Instance() || MergeController::Instance()->selected.Get() != i ||
             !MergeController::Instance()->dragging()))
            PlaceV2(i, i->slot());
}

void MergeGrid::OnEnable() {
    AMenu::OnEnable();
    // On the first opening the board is not built yet and Start will place everything; later
    // openings put back pieces whose drag or flight was cut short.
    if (_built) StartRoutine(engine::MakeRoutine(PlaceAll()));
    if (tutoFinger) _endTuto = InvokeCallback(kTutoSeconds, [this] { EndTuto(); });
}

void MergeGrid::OnDisable() {
    // Closing the screen mid-drag drops the piece: it is put back on its cell when the screen opens.
    if (MergeController* c = MergeController::Instance(); c && !c->IsDuplicate()) c->Unselect(true);
    // Closing the screen before the time is up leaves the hint unfinished, so it gets its full 4.5
    // s again at the next opening.
    StopRoutine(_endTuto);
    _endTuto = {};
    AMenu::OnDisable();
}

void MergeGrid::EndTuto() {
    if (DataManager* d = dataManager()) d->SetBool(TUTO_MERGE_END, true);
    if (engine::GameObject* f = tutoFinger.Get()) world().Destroy(f);
}

std::string MergeGrid::SaveText() {
    SavedBoard board;
    for (Item* i : items()) {
        // A piece without a cell has no index to be restored to, so it is not written.
        if (!i->slot()) continue;
        board.Items.push_back({i->Serialize(), i->slot()->Index()});
    }
    // The stamp lets SavedAtMs report the age of this board at the next load.
    board.savedAt = world().clock().NowMs();
    return engine::RecordJson::ToJson(board);
}

void MergeGrid::OnSave() {
    // A board that never got built (the merge screen was never opened this run) keeps its save.
    if (!_built) return;
    Remove(nullptr);
    if (DataManager* d = dataManager()) d->SetString(SaveKey(), SaveText());
}

}  // namespace Vornik
