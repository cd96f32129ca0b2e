/*
 * Turns taps, drags and drops on board items into selections, moves, swaps and merges. Select sets
 * the current item and, through SetupNotifier, fills _mergables from the grid; that list drives
 * both the wiggle in Update and the merge decision in CheckDrop, so it has to belong to the
 * current selection. A drag runs through OnBeginDrag, OnDrag and OnEndDrag into DropAt, which
 * offers the objects under the pointer to CheckDrop until one is accepted. The merge rules are
 * loaded in Wake into _familyMerges, keyed by the guid of the item being dropped.
 */
#include "game/merge/MergeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Game.h"
#include "game/framework/Raycaster.h"
#include "game/framework/ResourcesManager.h"
#include "game/merge/Energy.h"
#include "game/merge/EnergyObserver.h"
#include "game/merge/Item.h"
#include "game/merge/ItemObserver.h"
#include "game/merge/MergeGrid.h"
#include "game/merge/Slot.h"

#include <algorithm>

namespace Vornik {

namespace {
constexpr float kWiggle = 0.12f;
constexpr float kWiggleTime = 0.5f;

// The board object a ray-cast hit belongs to: the item or the cell it is part of.
Item* ItemOf(engine::GameObject* o) {
    return o ? o->GetComponentInParent<Item>() : nullptr;
}
Slot* SlotOf(engine::GameObject* o) {
    return o ? o->GetComponentInParent<Slot>() : nullptr;
}
}  // namespace

void MergeController::Fields(engine::FieldVisitor& v) {
    v("_settings", _settings);
    v("mergeGrid", mergeGrid);
    v("selectedObserver", selectedObserver);
    v("energyObserver", energyObserver);
    v("colorGenerator", colorGenerator);
    v("colorLocked", colorLocked);
    v("selector", selector);
    v("energyGenerator", energyGenerator);
}

Energy* MergeController::energyHandler() const {
    return Energy::Instance();
}

int MergeController::energy() const {
    const Energy* e = energyHandler();
    return e ? e->amount() : 0;
}

void MergeController::Wake() {
    Singleton<MergeController>::Wake();
    // A duplicate stops here, so it neither touches the shared ring nor loads the rules.
    if (IsDuplicate()) return;
    if (engine::GameObject* s = selector.Get()) {
        // The ring starts at zero alpha and zero scale, the state from which DisplaySelector grows
        // and fades it in.
        _selectorImage = s->GetComponent<engine::UiImage>();
        if (engine::UiImage* i = _selectorImage.Get()) i->color.a = 0;
        s->SetLocalScale(engine::Vec3(0, 0, 0));
    }
    // If the rules cannot be loaded, _familyMerges stays empty: IsMergable then answers false for
    // any pair, and drops on items can at best swap.
    if (!_settings.IsEmpty())
        if (const ResourcesManager* r = resourcesManager())
            if (auto rules = r->LoadJson<MergeSettings>(_settings.path)) _familyMerges = rules->Get();
}

void MergeController::Update() {
    // Zero or less means the notifier is off, which is how Unselect(bool) stops it. With 1 s first
    // and 2 s after, the wiggles come about 1, 3 and 5 seconds after a selection; the timer is
    // reset rather than topped up, so a long frame delays later wiggles instead of bunching them.
    if (_notifyTimer <= 0) return;
    _notifyTimer -= world().time.deltaTime;
    if (_notifyTimer <= 0) {
        NotifyMergables();
        _notifyTimer = kNotifyEvery;
    }
}

void MergeController::NotifyMergables() {
    // UI rotation does not show, so the candidates wiggle with a quick squeeze instead of a twist.
    for (const auto& ref : _mergables) {
        Item* i = ref.Get();
        // A kind that merges with itself puts the selected item into its own candidate list,
        // because the grid searches all its items; it is skipped here.
        if (!i || i == selected.Get()) continue;
        // The list is a snapshot from the moment of selection, so the status is checked again.
        if (i->status() == Item::Status::InBox || i->status() == Item::Status::InBubble) continue;
        engine::GameObject* go = i->gameObject();
        // A punch on top of a running tween would work from a scale or position that is still
        // changing.
        if (engine::tween::IsTweening(go)) continue;
        engine::tween::PunchScale(go, {kWiggle, -kWiggle, 0}, kWiggleTime, 3, 1);
    }
}

void MergeController::Select(Item* item) {
    // Clears the previous candidates, timer and panel, but leaves the ring alone because
    // DisplaySelector below moves it straight to the new item.
    Unselect(true);
    if (!item) return;
    selected = item;
    if (item->action) {
        item->action->OnSelect();
    } else {
        // A kind without a behaviour still tells the player what it is.
        Focus plain;
        plain.Init(item, "");
        plain.OnSelect();
    }
    engine::GameObject* go = item->gameObject();
    // Last sibling draws on top of the other items. This has to come before DisplaySelector, which
    // places the ring relative to the item's sibling index.
    if (engine::GameObject* p = go->parent()) go->SetSiblingIndex(static_cast<int>(p->childCount()) - 1);
    if (ItemObserver* o = selectedObserver.Get()) o->Display();
    DisplaySelector();
    SetupNotifier(item);
}

void MergeController::Unselect(bool skipAnimation) {
    if (!skipAnimation) HideSelector();
    _mergables.clear();
    _notifyTimer = 0;
    if (ItemObserver* o = selectedObserver.Get()) o->Hide();
    selected = {};
}

void MergeController::Unselect(Item* item) {
    if (selected.Get() == item) selected = {};
}

void MergeController::SetupNotifier(Item* item) {
    _mergables.clear();
    if (MergeGrid* g = mergeGrid.Get())
        for (Item* i : g->GetAllMergableItems(item)) _mergables.push_back(i);
    // Arms the timer even with an empty list; NotifyMergables then finds nothing to wiggle.
    _notifyTimer = kNotifyFirst;
}

// The order of the arguments matters: the rules are looked up under a's guid and searched for b's.
// A rule listed under "x" for "y" lets x be dropped on y, but y on x needs its own entry under
// "y".
bool MergeController::IsMergable(const Item* a, const Item* b) const {
    if (!a || !b) return false;
    auto it = _familyMerges.find(a->guid);
    if (it == _familyMerges.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [b](const Vornik::Merge& m) { return m.item == b->guid; });
}

void MergeController::DisplaySelector() {
    Item* item = selected.Get();
    engine::GameObject* s = selector.Get();
    if (!item || !s) return;
    // The endless pulse started on completion is a separate tween on the ring, so killing the
    // sequence alone would leave it fighting the new animation.
    engine::tween::KillTweensOf(s);
    _selectorSequence.Kill();
    engine::GameObject* go = item->gameObject();
    if (s->parent() != go->parent()) s->SetParent(go->parent());
    // Just behind the item, so the ring frames it from below.
    const int at = go->siblingIndex();
    // Moving the ring up from below the item shifts the item down by one. With the item at 5, a
    // ring at 2 goes to 4 and the item stays just above it at 5; a ring at 7 goes to 5 and pushes
    // the item to 6.
    s->SetSiblingIndex(s->siblingIndex() < at ? at - 1 : at);
    if (auto* ring = s->GetComponent<engine::RectTransform>())
        if (engine::RectTransform* r = item->rect()) {
            ring->SetAnchors(r->anchorMin(), r->anchorMax());
            ring->SetAnchoredPosition(r->anchoredPosition());
        }
    // The callbacks hold a Ref instead of a raw pointer, since the image can be destroyed while
    // the tween still runs.
    engine::Ref<engine::UiImage> image = _selectorImage;
    engine::Sequence& seq = engine::tween::Sequence();
    seq.Append(engine::tween::Scale(s, 1.0f, 0.15f).SetEase(engine::Ease::OutBack));
    if (image)
        seq.Append(engine::tween::To([image] { return image ? image->color.a : 0.0f; },
                                     [image](float a) {
                                         if (image) image->color.a = a;
                                     },
                                     1.0f, 0.15f)
                       .SetEase(engine::Ease::InExpo)
                       .SetTarget(s));
    engine::Ref<engine::GameObject> ring = s;
    // Once grown and faded in, 0.3 s in all, the ring pulses between full and 0.9 scale until
    // KillTweensOf stops it.
    seq.SetTarget(s).OnComplete([ring] {
        if (engine::GameObject* g = ring.Get())
            engine::tween::Scale(g, 0.9f, 0.5f)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo);
    });
    _selectorSequence = seq;
}

void MergeController::HideSelector() {
    engine::GameObject* s = selector.Get();
    if (!s) return;
    // Also ends the endless pulse, which would otherwise keep pulling the scale back towards 0.9.
    engine::tween::KillTweensOf(s);
    _selectorSequence.Kill();
    engine::Ref<engine::UiImage> image = _selectorImage;
    engine::Sequence& seq = engine::tween::Sequence();
    seq.Append(engine::tween::Scale(s, 0.0f, 0.25f).SetEase(engine::Ease::OutBack));
    if (image)
        seq.Append(engine::tween::To([image] { return image ? image->color.a : 0.0f; },
                                     [image](float a) {
                                         if (image) image->color.a = a;
                                     },
                                     0.0f, 0.1f)
                       .SetEase(engine::Ease::OutExpo)
                       .SetTarget(s));
    seq.SetTarget(s);
    _selectorSequence = seq;
}

void MergeController::OnPointerClick(Item* item, engine::PointerEventData& e) {
    if (e.dragging) return;
    // The first tap selects; a further tap on the same item triggers its action.
    if (item != selected.Get()) {
        Select(item);
        return;
    }
    if (item->action) item->action->OnClick();
}

void MergeController::OnBeginDrag(Item* item, engine::PointerEventData& e) {
    Select(item);
    // Select has just started showing the ring; it is hidden again because it would stay on the
    // cell while the piece follows the pointer.
    HideSelector();
    _drag = false;
    _selectedBeginPosition = e.position;
    if (Item* s = selected.Get()) {
        // Tweens may be registered on the object or on the Item component, so both are stopped. A
        // wiggle or flight cut short can leave an odd scale, hence the reset to one.
        engine::tween::KillTweensOf(s->gameObject());
        engine::tween::KillTweensOf(s);
        s->gameObject()->SetLocalScale(engine::Vec3::One());
    }
}

void MergeController::OnDrag(engine::PointerEventData& e) {
    Item* s = selected.Get();
    if (!s) return;
    if (!_drag) {
        const engine::Vec2 d = e.position - _selectedBeginPosition;
        // Compares squared lengths to avoid a root: 0.25 means half a pixel. A travel of (0.3,
        // 0.3) gives 0.18 and is ignored, (0.4, 0.4) gives 0.32 and starts the drag. Once started,
        // returning to the start point does not end it.
        if (d.x * d.x + d.y * d.y < DRAG_THRESHOLD) return;
        _drag = true;
    }
    if (engine::RectTransform* r = s->rect()) r->SetScreenPosition(e.position);
}

void MergeController::OnEndDrag(engine::PointerEventData& e) {
    if (!_drag) return;
    _drag = false;
    DropAt(e.position);
}

void MergeController::DropAt(engine::Vec2 screenPx) {
    Item* s = selected.Get();
    if (!s) return;
    // The hits are copied out before acting: a drop changes the board, and the ray caster's list
    // is only good during its callback.
    std::vector<engine::Ref<engine::GameObject>> hits;
    Raycaster::Raycast(screenPx, [&hits](const std::vector<engine::RaycastResult>& results) {
        for (const engine::RaycastResult& r : results) hits.push_back(r.gameObject);
    });
    // The dragged piece is itself likely to be under the pointer; CheckDrop answers false for it,
    // so the loop goes on to what lies beneath.
    for (const auto& h : hits)
        if (engine::GameObject* o = h.Get(); o && CheckDrop(o)) return;
    // Nothing took it: back home, and the ring comes back once it has landed.
    if (Item* back = selected.Get()) {
        back->MoveToSlot(kDropFlight, engine::Ease::Linear);
        engine::Ref<MergeController> self = this;
        InvokeCallback(kDropFlight, [self] {
            if (self) self->DisplaySelector();
        });
    }
}

// Returns true when the hit settles the drop, even if the piece just flies home, and false when
// the next hit should be tried. Items are tested before cells, so a piece covering a cell decides
// the outcome.
bool MergeController::CheckDrop(engine::GameObject* obj) {
    Item* s = selected.Get();
    if (!s || !obj) return false;
    engine::Ref<MergeController> self = this;
    auto ringWhenHome = [this, self] {
        InvokeCallback(kDropFlight, [self] {
            if (self) self->DisplaySelector();
        });
    };
    Item* target = ItemOf(obj);
    if (target == s) return false;
    if (target) {
        Item* candidate = nullptr;
        for (const auto& ref : _mergables)
            if (ref.Get() == target) candidate = target;
        // Not a merge: the target is no candidate, or the dragged piece is in a bubble, which may
        // change places but not merge. Locked, boxed and bubbled targets cannot be moved, so the
        // dragged piece goes back.
        if (!candidate || s->status() == Item::Status::InBubble) {
            if (target->status() == Item::Status::Mergable) {
                Swap(target);
            } else {
                s->MoveToSlot(kDropFlight, engine::Ease::Linear);
            }
            return true;
        }
        Merge(s, candidate);
        return true;
    }
    if (Slot* cell = SlotOf(obj)) {
        MergeGrid* grid = mergeGrid.Get();
        // A cell counts as free when both its own flag and the grid's item list say so. Dropping a
        // piece on its own cell fails this test and simply flies it home.
        if (cell->empty() && (!grid || !grid->ItemAt(cell))) {
            // The old cell has to be freed before setSlot, after which slot() no longer leads to
            // it.
            if (Slot* old = s->slot()) old->setEmpty(true);
            s->setSlot(cell);
            cell->setEmpty(false);
        }
        s->MoveToSlot(kDropFlight, engine::Ease::Linear);
        ringWhenHome();
        return true;
    }
    return false;
}

void MergeController::Swap(Item* other) {
    Item* s = selected.Get();
    if (!s || !other) return;
    Slot* mine = s->slot();
    Slot* theirs = other->slot();
    // Both cells stay occupied, so their empty flags need no change.
    other->setSlot(mine);
    s->setSlot(theirs);
    other->MoveToSlot(kDropFlight, engine::Ease::Linear);
    s->MoveToSlot(kDropFlight, engine::Ease::Linear);
    engine::Ref<MergeController> self = this;
    InvokeCallback(kDropFlight, [self] {
        if (self) self->DisplaySelector();
    });
}

void MergeController::Merge(Item* a, Item* b) {
    auto it = _familyMerges.find(a->guid);
    if (it == _familyMerges.end()) return;
    const Vornik::Merge* rule = nullptr;
    for (const Vornik::Merge& m : it->second)
        if (m.item == b->guid) {
            rule = &m;
            break;
        }
    if (!rule) return;
    // Has to run before OnMerge, while b still sits on its cell, because the neighbours are found
    // from that cell. Merging onto a locked piece is what opens the boxes around it.
    if (b->status() == Item::Status::Locked) UnBoxArround(b);
    const SimpleMerge action = rule->mergeAction;
    Cue("merge");
    action.OnMerge(a, b);
    if (Game* g = game()) g->EventMerge();
}

void MergeController::UnBoxArround(Item* item) {
    MergeGrid* grid = mergeGrid.Get();
    if (!grid) return;
    // Boxed neighbours become locked, not free: they can now be merged onto, which in turn opens
    // the boxes next to them.
    for (Item* i : grid->GetItemArround(item))
        if (i->status() == Item::Status::InBox) i->setStatus(Item::Status::Locked);
}

}  // namespace Vornik
