#include "game/framework/TimeManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Vornik {

TimeManager* TimeManager::Active(const char* operation) {
    TimeManager* manager = Instance();
    if (!manager) engine::Log::Warn("TimeManager::{}: no TimeManager in the scene, ignored", operation);
    return manager;
}

TimeScaler TimeManager::Set(float timeScaleValue, float time, TimeScaler::Type type, int weight) {
    const TimeScaler entry{weight, type, timeScaleValue};
    TimeManager* manager = Active("Set");
    if (!manager) return entry;
    manager->Add(entry);
    const double now = manager->world().time.unscaledTime;
    manager->_pending.push_back({manager->_nextRemovalId++, entry, now + time, {}});
    // A disabled manager arms its timers when it is enabled again.
    if (manager->IsActiveAndEnabled()) manager->Arm(manager->_pending.back());
    return entry;
}

TimeScaler TimeManager::Set(const TimeScaler& timeScaler) {
    if (TimeManager* manager = Active("Set")) manager->Add(timeScaler);
    return timeScaler;
}

void TimeManager::Remove(const TimeScaler& timeScaler) {
    if (TimeManager* manager = Active("Remove")) manager->RemoveEntry(timeScaler);
}

bool TimeManager::IsActive(const TimeScaler& timeScaler) {
    TimeManager* manager = Active("IsActive");
    return manager &&
           std::find(manager->_scaler.begin(), manager->_scaler.end(), timeScaler) != manager->_scaler.end();
}

void TimeManager::ResetTimeScale() {
    TimeManager* manager = Active("ResetTimeScale");
    if (!manager) return;
    // A timer left running would later remove an equal entry added after the reset, cutting it short.
    manager->DropPending();
    manager->_scaler.clear();
    manager->Apply();
}

void TimeManager::SetPaused(bool paused) {
    TimeManager* manager = Active("SetPaused");
    if (!manager) return;
    if (paused) {
        ++manager->_pauseCount;
    } else if (manager->_pauseCount == 0) {
        engine::Log::Warn("TimeManager::SetPaused(false) without a matching pause, ignored");
        return;
    } else {
        --manager->_pauseCount;
    }
    manager->Apply();
}

bool TimeManager::IsPaused() {
    TimeManager* manager = Active("IsPaused");
    return manager && manager->_pauseCount > 0;
}

void TimeManager::Wake() {
    Singleton<TimeManager>::Wake();
    if (IsDuplicate()) return;
    TimeScale = world().time.timeScale;
    _baseFixedDt = world().time.fixedDeltaTime;
}

void TimeManager::OnEnable() {
    Singleton<TimeManager>::OnEnable();
    if (IsDuplicate()) return;
    // Timers dropped while disabled: whatever fell due meanwhile goes now, the rest waits what is left.
    const double now = world().time.unscaledTime;
    std::vector<uint64_t> overdue;
    for (PendingRemoval& pending : _pending) {
        if (pending.due <= now)
            overdue.push_back(pending.id);
        else
            Arm(pending);
    }
    for (uint64_t id : overdue) Expire(id);
}

void TimeManager::OnDisable() {
    Singleton<TimeManager>::OnDisable();
    // Deactivation stops our routines anyway; stopping them here too keeps a merely disabled manager
    // the same, so every timer is re-armed exactly once on enable.
    for (PendingRemoval& pending : _pending) {
        StopRoutine(pending.timer);
        pending.timer = {};
    }
}

void TimeManager::OnDestroy() {
    const bool registered = Instance() == this;
    Singleton<TimeManager>::OnDestroy();
    // Nobody is left to lift a slow motion or an advert's freeze: leave the game at normal speed.
    if (registered) {
        world().time.timeScale = 1;
        world().time.fixedDeltaTime = _baseFixedDt;
    }
}

void TimeManager::Add(const TimeScaler& entry) {
    auto at = std::upper_bound(_scaler.begin(), _scaler.end(), entry.weight,
                               [](int weight, const TimeScaler& e) { return weight < e.weight; });
    _scaler.insert(at, entry);
    Apply();
}

void TimeManager::RemoveEntry(const TimeScaler& entry) {
    if (auto it = std::find(_scaler.begin(), _scaler.end(), entry); it != _scaler.end()) _scaler.erase(it);
    Apply();
}

void TimeManager::Arm(PendingRemoval& pending) {
    const float delay = static_cast<float>(pending.due - world().time.unscaledTime);
    pending.timer = InvokeCallback(
        delay, [this, id = pending.id] { Expire(id); }, true);
}

void TimeManager::Expire(uint64_t id) {
    auto it =
        std::find_if(_pending.begin(), _pending.end(), [id](const PendingRemoval& p) { return p.id == id; });
    if (it == _pending.end()) return;
    const TimeScaler entry = it->entry;
    _pending.erase(it);
    RemoveEntry(entry);
}

void TimeManager::DropPending() {
    for (const PendingRemoval& pending : _pending) StopRoutine(pending.timer);
    _pending.clear();
}

void TimeManager::Apply() {
    float s = 1;
    for (const TimeScaler& e : _scaler) {
        switch (e.type) {
            case TimeScaler::Type::fix:
                s = e.scale;
                break;
            case TimeScaler::Type::Additive:
                s += e.scale;
                break;
            case TimeScaler::Type::Multiplicative:
                s *= e.scale;
                break;
            case TimeScaler::Type::None:
                break;
        }
    }
    // Time does not run backwards: a fold below 0 (additive terms) stops the game instead.
    if (!(s >= 0)) {
        engine::Log::Warn("TimeManager: entries fold to time scale {}, using 0", s);
        s = 0;
    }
    engine::Time& time = world().time;
    time.timeScale = _pauseCount > 0 ? 0.0f : s;
    // Scaling the step keeps the number of physics steps per real second constant, so slow motion
    // stays smooth. A stopped game keeps the configured step: a step of 0 is no step at all.
    time.fixedDeltaTime = time.timeScale > 0 ? _baseFixedDt * time.timeScale : _baseFixedDt;
    TimeScale = time.timeScale;
}

}  // namespace Vornik
