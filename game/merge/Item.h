#pragma once
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/EventHandlers.h"
#include "game/framework/VnBehaviour.h"
#include "game/merge/IAction.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class RectTransform;
}

namespace Vornik {

class Slot;
class ItemUI;

// One piece on the merge board, in one cell. Its kind is `guid`; what a tap does is its behaviour.
// Items are made only by MergeGrid and leave the board only by being destroyed.
class Item : public VnBehaviour,
             public engine::BeginDragHandler,
             public engine::DragHandler,
             public engine::EndDragHandler,
             public engine::PointerClickHandler {
public:
    // The value is what saves hold, so the numbers never change.
    enum class Status : int32_t { None = 0, Mergable = 1, Locked = 2, InBox = 3, InBubble = 4 };
    static constexpr const char* const kStatusNames[] = {"None", "Mergable", "Locked", "InBox", "InBubble"};
    static bool IsValidStatus(int32_t v) { return v >= 0 && v <= static_cast<int32_t>(Status::InBubble); }

    // Seconds a bubble copy waits for its advert before it bursts.
    static constexpr float TIME_BUBBLE_POP = 60;

    // The item's saved form inside the board record.
    struct Serialized {
        std::string guid;
        int32_t status = 0;
        std::string actionSave;
        void Fields(engine::FieldVisitor& v) {
            v("guid", guid);
            v("status", status);
            v("actionSave", actionSave);
        }
    };

    std::string guid;
    engine::Ref<ItemUI> ui;
    std::unique_ptr<IAction> action;

    engine::Event<Slot*>& onSlotChanged() { return _onSlotChanged; }
    engine::Event<Status>& onStatusChanged() { return _onStatusChanged; }

    Slot* slot() const;
    // Raises onSlotChanged only for a different cell.
    void setSlot(Slot* s);
    Status status() const { return _status; }
    // Always stores and re-applies the look, even for the current value.
    void setStatus(Status s);
    // Replaces the behaviour: the old one hears OnDestroy first.
    void SetAction(std::unique_ptr<IAction> a, const std::string& save);

    float bubbleTime() const { return _time; }
    engine::RectTransform* rect() const;

    engine::TweenHandle MoveToSlot(float time, engine::Ease ease);
    void TeleportToSlot();
    Serialized Serialize() const;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void OnStatusChanged();
    void WriteTimer();
    bool CanDrag() const { return _status == Status::InBubble || _status == Status::Mergable; }

    engine::Ref<Slot> _slot;
    engine::Event<Slot*> _onSlotChanged;
    engine::Event<Status> _onStatusChanged;
    Status _status = Status::None;
    float _time = 0;
    engine::Rgba _slotColor;
    bool _dragging = false;
};

}  // namespace Vornik
