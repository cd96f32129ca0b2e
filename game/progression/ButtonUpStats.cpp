#include "game/progression/ButtonUpStats.h"

#include "engine/core/GameObject.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/progression/UpStats.h"

namespace Vornik {

void ButtonUpStats::Start() {
    FindRow();
}

void ButtonUpStats::FindRow() {
    if (!_upStats) _upStats = gameObject()->GetComponentInParent<UpStats>();
}

void ButtonUpStats::EnableScroll(bool enable) {
    if (Game* g = game())
        if (MenuGame* hud = g->menuGame.Get()) hud->EnableScroll(enable);
}

void ButtonUpStats::OnPointerDown(engine::PointerEventData&) {
    // A press may come before the first frame when the panel opens under the finger.
    FindRow();
    StopBuy();
    _holding = true;
    EnableScroll(false);
    Buy();
    _repeat = InvokeCallback(kFirstRepeat, [this] { MultiBuy(); });
}

void ButtonUpStats::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void ButtonUpStats::OnDisable() {
    // Hidden mid-hold (the panel closed): the pointer-up may never reach us, so end the hold here.
    if (_holding) Release();
}

void ButtonUpStats::Release() {
    _holding = false;
    EnableScroll(true);
    StopBuy();
    if (UpStats* row = _upStats.Get()) row->NormalState();
}

void ButtonUpStats::StopBuy() {
    if (_repeat.IsValid()) StopRoutine(_repeat);
    _repeat = {};
}

void ButtonUpStats::Buy() {
    if (UpStats* row = _upStats.Get()) row->TryToBuy();
}

void ButtonUpStats::MultiBuy() {
    Buy();
    _repeat = InvokeCallback(kRepeat, [this] { MultiBuy(); });
}

}  // namespace Vornik
