#include "game/merge/Energy.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/RecordJson.h"
#include "engine/core/World.h"
#include "game/framework/DataManager.h"

#include <algorithm>
#include <cmath>

namespace Vornik {

void Energy::Wake() {
    Singleton<Energy>::Wake();
    if (IsDuplicate()) return;
    _amount = MAX_ENERGY;
    _timer = 0;
    DataManager* d = dataManager();
    if (!d) return;
    d->onSave().AddListener(this, [this] { OnSave(); });
    const std::string text = d->GetString(ENERGY);
    if (text.empty()) return;
    Serialized saved;
    std::string error;
    if (!engine::RecordJson::FromJson(text, saved, &error)) {
        d->KeepDamaged(ENERGY, "the pool starts full: " + error);
        return;
    }
    const double elapsed = engine::Clock::SecondsBetween(d->GetLastConnection(), world().clock().NowMs());
    Restore(saved, elapsed);
}

void Energy::Restore(const Serialized& saved, double elapsedSeconds) {
    // Whatever the save or the clock says, the pool stays within 0..MAX and a clock set back gives
    // nothing and takes nothing.
    const int32_t amount = std::clamp(saved.amount, 0, MAX_ENERGY);
    const float maxTime = TIMER_REGEN * static_cast<float>(MAX_ENERGY - amount);
    const float time = std::clamp(std::isfinite(saved.time) ? saved.time : 0.0f, 0.0f, maxTime);
    const double elapsed = std::isfinite(elapsedSeconds) ? std::max(0.0, elapsedSeconds) : 0.0;
    if (amount >= MAX_ENERGY || elapsed >= time) {
        _amount = MAX_ENERGY;
        _timer = 0;
        return;
    }
    const double remaining = time - elapsed;
    // The saved time is "seconds until full", so what is still missing is every period not yet
    // run out, the one under way included; that period's rest is the timer.
    const double periods = std::ceil(remaining / TIMER_REGEN);
    _amount = std::clamp(MAX_ENERGY - static_cast<int32_t>(periods), amount, MAX_ENERGY);
    _timer = static_cast<float>(remaining - (periods - 1) * TIMER_REGEN);
    if (_amount >= MAX_ENERGY) _timer = 0;
}

void Energy::setAmount(int32_t value) {
    value = std::clamp(value, 0, MAX_ENERGY);
    if (value == _amount) return;
    _amount = value;
    OnValueChanged();
}

void Energy::OnValueChanged() {
    if (_amount < MAX_ENERGY && _timer <= 0) {
        _timer = TIMER_REGEN;
        _onTimerChanged.Invoke(TIMER_REGEN);
    } else if (_amount >= MAX_ENERGY && _timer > 0) {
        _timer = 0;
        _onTimerChanged.Invoke(0);
    }
    _onValueChanged.Invoke(_amount);
}

void Energy::Update() {
    if (_timer <= 0) return;
    _timer -= world().time.unscaledDeltaTime;
    if (_timer <= 0 && _amount < MAX_ENERGY) {
        ++_amount;
        OnValueChanged();
        _timer = 0;
        if (_amount < MAX_ENERGY) _timer = TIMER_REGEN;
    }
    _onTimerChanged.Invoke(_timer);
}

void Energy::OnPause(bool paused) {
    if (IsDuplicate()) return;
    if (paused) {
        _away.Paused(world());
        return;
    }
    // Back from the background: the time away counts as if the game had been closed.
    const double away = _away.Resumed(world());
    if (away <= 0) return;
    const int32_t before = _amount;
    Restore(Save(), away);
    if (_amount != before) _onValueChanged.Invoke(_amount);
    _onTimerChanged.Invoke(_timer);
}

Energy::Serialized Energy::Save() const {
    const float time = _amount >= MAX_ENERGY
                           ? 0.0f
                           : _timer + TIMER_REGEN * static_cast<float>(std::max(0, MAX_ENERGY - 1 - _amount));
    return {_amount, time};
}

void Energy::OnSave() {
    if (DataManager* d = dataManager()) {
        Serialized s = Save();
        d->SetObject(ENERGY, s);
    }
}

}  // namespace Vornik
