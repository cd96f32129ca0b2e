/*
 * Runs one piece on the board: its status, its cell, the bubble countdown, the slide between cells
 * and the pointer input. Status changes go through setStatus, which restarts or stops the
 * countdown, tints the cell, switches the ItemUI look and then raises the event. Clicks and drags
 * are filtered by status and handed to MergeController. A drop or an advert can end with the piece
 * destroyed or changed, so those paths hold a Ref and check it before going on.
 */
#include "game/merge/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/merge/ItemUI.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeGrid.h"
#include "game/merge/Slot.h"
#include "game/services/AdsManager.h"
#include "game/services/VnManager.h"

#include <cmath>
#include <string>

namespace Vornik {

namespace {
// The little bump an item makes when it lands, along the way it travelled (reference units).
constexpr float kLandingBump = 12;
// Out and back together: each leg gets half, 0.0625 s.
constexpr float kLandingBumpTime = 0.125f;
}  // namespace

Slot* Item::slot() const {
    return _slot.Get();
}

void Item::Fields(engine::FieldVisitor& v) {
    v("ui", ui);
}

engine::RectTransform* Item::rect() const {
    return gameObject()->GetComponent<engine::RectTransform>();
}

// Changes the link only: the piece is drawn in its old place until MoveToSlot or TeleportToSlot is
// called.
void Item::setSlot(Slot* s) {
    if (_slot.Get() == s) return;
    _slot = s;
    _onSlotChanged.Invoke(s);
}

void Item::setStatus(Status s) {
    _status = s;
    OnStatusChanged();
}

// A null `a` leaves the piece without a behaviour. The new one is stored before Init runs, so Init
// already finds it in `action`.
void Item::SetAction(std::unique_ptr<IAction> a, const std::string& save) {
    if (action) action->OnDestroy();
    action = std::move(a);
    if (action) action->Init(this, save);
}

void Item::OnStatusChanged() {
    // Entering the bubble gives the full 60 seconds, also when the piece was in one already. Any
    // other status sets 0, which makes Update return at once.
    _time = _status == Status::InBubble ? TIME_BUBBLE_POP : 0;
    if (_status == Status::InBubble) WriteTimer();
    if (Slot* s = slot()) {
        MergeController* c = MergeController::Instance();
        if (_status == Status::Locked && c)
            s->SetColor(c->colorLocked);
        else
            s->ResetColor();
    }
    // The look comes before the event, so listeners find the cell and the view up to date.
    if (ItemUI* view = ui.Get()) view->Set(_status);
    _onStatusChanged.Invoke(_status);
}

void Item::WriteTimer() {
    ItemUI* view = ui.Get();
    engine::Text* t = view ? view->tTimer.Get() : nullptr;
    if (!t) return;
    // Whole seconds, rounded; under half a second the number part is left out.
    const long rounded = std::lround(_time);
    // 59.6 reads "60s", 0.5 still reads "1s", and 0.4 leaves just "s".
    t->SetText((rounded > 0 ? std::to_string(rounded) : std::string()) + "s");
}

void Item::Update() {
    // Also keeps the burst to a single request: once the time has run out, later frames stop here.
    if (_time <= 0) return;
    _time -= world().time.deltaTime;
    WriteTimer();
    if (_time <= 0 && _status == Status::InBubble) {
        if (MergeGrid* grid =
                MergeController::Instance() ? MergeController::Instance()->mergeGrid.Get() : nullptr)
            grid->DestroyItem(this);
        else
            world().Destroy(gameObject());
    }
}

// Slides the piece to its cell, so setSlot comes first. The returned handle covers the slide only;
// the landing bump is a second tween started when the slide completes. Without a cell or a rect
// the handle is empty and nothing moves.
engine::TweenHandle Item::MoveToSlot(float time, engine::Ease ease) {
    engine::RectTransform* r = rect();
    Slot* s = slot();
    engine::RectTransform* target = s ? s->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!r || !target) return {};
    // An anchored position counts from the anchors, so both rects need the same ones before the
    // way between them is measured.
    r->SetAnchors(target->anchorMin(), target->anchorMax());
    const engine::Vec2 end = target->anchoredPosition();
    const engine::Vec2 start = r->anchoredPosition();
    const engine::Vec2 way = end - start;
    const float length = way.Length();
    // A piece already on its cell has no direction; dividing by 0 would spoil the bump's target.
    const engine::Vec2 dir = length > 0 ? way / length : engine::Vec2{};
    engine::Ref<Item> self = this;
    engine::TweenHandle h =
        engine::tween::To(
            [self] { return self ? engine::Vec3(self->rect()->anchoredPosition()) : engine::Vec3{}; },
            [self](engine::Vec3 v) {
                if (self) self->rect()->SetAnchoredPosition({v.x, v.y});
            },
            engine::Vec3(end), time)
            .SetEase(ease)
            .SetTarget(this)
            .OnComplete([self, end, dir] {
                // A slide from (0, 0) to (100, 0) goes on to (112, 0), and the second Yoyo loop
                // brings it back to (100, 0).
                if (!self) return;
                // Overshoot a touch along the way travelled and settle back onto the cell.
                engine::tween::To([self] { return engine::Vec3(self->rect()->anchoredPosition()); },
                                  [self](engine::Vec3 v) {
                                      if (self) self->rect()->SetAnchoredPosition({v.x, v.y});
                                  },
                                  engine::Vec3(end + dir * kLandingBump), kLandingBumpTime / 2)
                    .SetEase(engine::Ease::OutQuad)
                    .SetLoops(2, engine::LoopType::Yoyo)
                    .SetTarget(self.Get());
            });
    return h;
}

void Item::TeleportToSlot() {
    engine::RectTransform* r = rect();
    Slot* s = slot();
    engine::RectTransform* target = s ? s->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!r || !target) return;
    r->SetAnchors(target->anchorMin(), target->anchorMax());
    r->SetAnchoredPosition(target->anchoredPosition());
}

// Neither the cell nor the seconds left in a bubble are part of this record.
Item::Serialized Item::Serialize() const {
    return {guid, static_cast<int32_t>(_status), action ? action->Serialize() : std::string()};
}

void Item::OnBeginDrag(engine::PointerEventData& e) {
    if (!CanDrag()) return;
    MergeController* c = MergeController::Instance();
    if (!c) return;
    _dragging = true;
    c->OnBeginDrag(this, e);
    if (Slot* s = slot()) {
        // Read before the reset and after the controller has seen the drag begin, so a tint it
        // gives the cell is kept for OnEndDrag.
        _slotColor = s->color();
        s->ResetColor();
    }
}

void Item::OnDrag(engine::PointerEventData& e) {
    // A piece locked in mid-drag stops following the finger, but `_dragging` stays set so that
    // OnEndDrag still reports the drop.
    if (!_dragging || !CanDrag()) return;
    if (MergeController* c = MergeController::Instance()) c->OnDrag(e);
}

void Item::OnEndDrag(engine::PointerEventData& e) {
    // Only a drag this item began counts: a status change mid-drag (a bubble freed, a lock) must not
    // leave the piece hanging under the finger.
    if (!_dragging) return;
    _dragging = false;
    MergeController* c = MergeController::Instance();
    if (!c) return;
    // The drop may destroy this piece, so `self` must be tested before any member is read again.
    engine::Ref<Item> self = this;
    c->OnEndDrag(e);
    if (!self || _status == Status::None) return;
    if (Slot* s = slot()) s->SetColor(_slotColor);
}

void Item::OnPointerClick(engine::PointerEventData& e) {
    MergeController* c = MergeController::Instance();
    if (!c) return;
    if (_status == Status::InBubble) {
        Toolbelt::VnManager* services = vnManager();
        Toolbelt::AdsManager* ads = services ? services->adsManager() : nullptr;
        if (!ads) return;
        engine::Ref<Item> self = this;
        // The bubble may burst or be freed before the answer comes; the reward then changes
        // nothing. Otherwise the switch to Mergable also stops the countdown.
        ads->ShowRewarded([self](bool earned) {
            if (Item* i = self.Get(); i && earned && i->status() == Status::InBubble)
                i->setStatus(Status::Mergable);
        });
        return;
    }
    if (_status == Status::Mergable) {
        c->OnPointerClick(this, e);
        return;
    }
    c->Unselect(false);
}

void Item::OnDestroy() {
    // MoveToSlot registers its tweens under the item itself, so killing those of the game object
    // alone would not cover them.
    engine::tween::KillTweensOf(gameObject());
    engine::tween::KillTweensOf(this);
    // Leaves the grid before the ItemAt test below, so an item found in the cell there is another
    // one.
    if (MergeController* c = MergeController::Instance())
        if (MergeGrid* grid = c->mergeGrid.Get()) grid->Remove(this);
    if (Slot* s = slot()) {
        // A cell another item has already moved into keeps that item.
        if (!(MergeController::Instance() && MergeController::Instance()->mergeGrid &&
              MergeController::Instance()->mergeGrid->ItemAt(s) != nullptr))
            s->setEmpty(true);
    }
    if (action) action->OnDestroy();
    action.reset();
    VnBehaviour::OnDestroy();
}

}  // namespace Vornik
