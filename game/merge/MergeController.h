#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/PointerEventData.h"
#include "game/framework/Singleton.h"
#include "game/merge/MergeSettings.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class UiImage;
}  // namespace engine

namespace Vornik {

class Item;
class MergeGrid;
class Energy;
class EnergyObserver;
class ItemObserver;

// The one way the player acts on the board: items hand it their taps and drags. It keeps the
// selection (ring, selected-item panel, wiggling merge candidates) and turns a drop into a move, a
// swap, a merge or a return home.
class MergeController : public Singleton<MergeController> {
public:
    // Squared pointer travel (screen pixels) before a press on an item counts as a drag.
    static constexpr float DRAG_THRESHOLD = 0.25f;
    // The candidates first wiggle this long after a selection, then every kNotifyEvery seconds.
    static constexpr float kNotifyFirst = 1;
    static constexpr float kNotifyEvery = 2;
    static constexpr float kDropFlight = 0.1f;

    engine::Ref<Item> selected;
    engine::TemplateRef _settings;  // the merge rules
    engine::Ref<MergeGrid> mergeGrid;
    engine::Ref<ItemObserver> selectedObserver;
    engine::Ref<EnergyObserver> energyObserver;
    engine::Rgba colorGenerator{0.22f, 0.35f, 0.30f, 1};
    engine::Rgba colorLocked{0.16f, 0.18f, 0.27f, 1};
    engine::Ref<engine::GameObject> selector;
    engine::TemplateRef energyGenerator;  // the indicator each generator carries

    // The global pool (the scene's Energy).
    Energy* energyHandler() const;
    int energy() const;
    bool dragging() const { return _drag; }
    const std::vector<engine::Ref<Item>>& mergables() const { return _mergables; }

    void OnBeginDrag(Item* item, engine::PointerEventData& e);
    void OnDrag(engine::PointerEventData& e);
    void OnEndDrag(engine::PointerEventData& e);
    void OnPointerClick(Item* item, engine::PointerEventData& e);

    void Select(Item* item);
    void Unselect(bool skipAnimation);
    // Forgets `item` if it is the selection, without animation or panel changes.
    void Unselect(Item* item);
    bool IsMergable(const Item* a, const Item* b) const;
    bool CheckDrop(engine::GameObject* obj);
    void Swap(Item* other);
    void Merge(Item* a, Item* b);
    void UnBoxArround(Item* item);
    void SetupNotifier(Item* item);
    void NotifyMergables();
    void DisplaySelector();
    void HideSelector();

    // Resolves a drop at a screen point, as the end of a drag does (tools and tests use it too).
    void DropAt(engine::Vec2 screenPx);

    void Wake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::UiImage> _selectorImage;
    engine::Vec2 _selectedBeginPosition;
    bool _drag = false;
    std::map<std::string, std::vector<Vornik::Merge>> _familyMerges;
    engine::TweenHandle _selectorSequence;
    float _notifyTimer = 0;
    std::vector<engine::Ref<Item>> _mergables;
};

}  // namespace Vornik
