/*
 * Carries out a merge rule when one board item is dropped on another, and turns the list of
 * families into a lookup by kind. OnMerge checks its inputs, clears the selection and starts an
 * animation that shrinks both items, then grows the target back. Between the two, a callback runs
 * MergeItems, which either converts the target and destroys the dragged item or restores whichever
 * items remain. A successful merge may then call SpawnBubble for a bonus item.
 */
#include "game/merge/MergeSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/ResourcesManager.h"
#include "game/merge/Item.h"
#include "game/merge/ItemUI.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeGrid.h"
#include "game/merge/Slot.h"

namespace Vornik {

std::map<std::string, std::vector<Merge>> MergeSettings::Get() const {
    std::map<std::string, std::vector<Merge>> out;
    for (const MergeFamily& f : _mergeFamilies) out[f.item] = f.merges;
    return out;
}

void SimpleMerge::OnMerge(Item* a, Item* b) const {
    MergeController* c = MergeController::Instance();
    if (!a || !b || !c) return;
    a->setStatus(Item::Status::None);
    c->Unselect(false);
    // The sequence outlives this call, so its callback holds Refs, read again through Get, and a
    // copy of the rule instead of `this`.
    engine::Ref<Item> ra = a, rb = b;
    const SimpleMerge rule = *this;
    engine::GameObject* ga = a->gameObject();
    engine::GameObject* gb = b->gameObject();
    engine::tween::Sequence()
        .Append(engine::tween::Scale(ga, 0.0f, 0.1f).SetEase(engine::Ease::InBack))
        .Join(engine::tween::Scale(gb, 0.0f, 0.1f).SetEase(engine::Ease::InBack))
        .AppendCallback([ra, rb, rule] { rule.MergeItems(ra.Get(), rb.Get()); })
        .Append(engine::tween::Scale(gb, 1.0f, 0.15f).SetEase(engine::Ease::Linear))
        .Append(engine::tween::PunchScale(gb, {0.3f, 0.3f, 0.3f}, 0.25f, 1, 1));
}

void SimpleMerge::MergeItems(Item* a, Item* b) const {
    MergeController* c = MergeController::Instance();
    MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr;
    const ResourcesManager* r = VnBehaviour::RESOURCESMANAGER.Get();
    const ItemSettings* result = r ? r->GetItemSettings(newItem) : nullptr;
    // The target went away mid-animation (or the rule names no kind): the dragged piece stays,
    // rather than two pieces becoming none.
    if (!b || !result || !grid) {
        if (a) {
            a->gameObject()->SetLocalScale(engine::Vec3::One());
            a->setStatus(Item::Status::Mergable);
            a->MoveToSlot(0.1f, engine::Ease::Linear);
        }
        if (b) b->gameObject()->SetLocalScale(engine::Vec3::One());
        return;
    }
    if (a) grid->DestroyItem(a);
    b->guid = result->guid;
    b->gameObject()->SetName(result->guid);
    if (ItemUI* view = b->ui.Get()) view->SetIcon(result->sprite);
    b->SetAction(IAction::Create(result->action), "");
    // When b is already Mergable its status does not change but its kind has, so the event is
    // raised by hand to tell the listeners.
    if (b->status() == Item::Status::Mergable)
        b->onStatusChanged().Invoke(Item::Status::Mergable);
    else
        b->setStatus(Item::Status::Mergable);
    // A roll of 0, 1 or 2 gives a bubble and 3 or more does not. This comes last, when b already
    // has its new kind.
    if (b->gameObject()->world().random().Range(0, kBubbleDraw) <= kBubbleBelowOrAt) SpawnBubble(b);
}

void SimpleMerge::SpawnBubble(Item* near) const {
    MergeController* c = MergeController::Instance();
    MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr;
    const ResourcesManager* r = VnBehaviour::RESOURCESMANAGER.Get();
    const ItemSettings* kind = r ? r->GetItemSettings(newItem) : nullptr;
    if (!grid || !kind || !near) return;
    Slot* cell = grid->GetRandomEmptySlot();
    // Without an empty cell the bonus is dropped; the merge itself is already complete.
    if (!cell) return;
    Item* bubble = grid->GenerateItemAtSlot(cell, *kind, Item::Status::InBubble, "");
    if (bubble) grid->FlyFrom(bubble, near);
}

}  // namespace Vornik
