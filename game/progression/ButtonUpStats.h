#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

class UpStats;

// Hold-to-buy on an upgrade row's button: one attempt on press, another after kFirstRepeat and then
// one every kRepeat while the pointer is held, whether or not the attempts succeed. The repeat runs
// on game time, so a speed boost quickens it. The HUD's scroll view is off while the button is held,
// so the hold is not taken for a drag.
class ButtonUpStats : public VnBehaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    static constexpr float kFirstRepeat = 0.25f;
    static constexpr float kRepeat = 0.1f;

    UpStats* upStats() const { return _upStats.Get(); }
    bool IsHolding() const { return _holding; }
    // Cancels the pending repeat.
    void StopBuy();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void Start() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor&) override {}

private:
    void Buy();
    void MultiBuy();
    void FindRow();
    void EnableScroll(bool enable);
    void Release();

    engine::Ref<UpStats> _upStats;
    engine::RoutineHandle _repeat;
    bool _holding = false;
};

}  // namespace Vornik
