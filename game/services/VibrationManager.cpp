/*
 * Decides whether a haptic request reaches the device: PlayCue resolves a cue's haptic name, and
 * SmartImpact applies the switches and the per-key delay.
 */
#include "game/services/VibrationManager.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/services/CueTable.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

namespace Vornik::Toolbelt {

bool VibrationManager::PlayCue(const Cue& cue) {
    if (cue.haptic.empty()) return false;
    const std::optional<engine::HapticType> type = CueTable::HapticByName(cue.haptic);
    return type && SmartImpact(*type, cue.hapticInterval, cue.name);
}

bool VibrationManager::SmartImpact(engine::HapticType impact, float delta, const std::string& key) {
    const VnManager* m = vnManager();
    // A missing facade or data manager does not block the haptic.
    if (m && !m->vnConfig.Vibration) return false;
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    if (d && !d->GetVibration()) return false;
    const std::string fullKey = std::string(engine::HapticName(impact)) + "-" + key;
    const double now = world().time.time;
    // Played at 12.0 with a delta of 0.5, a key is refused until 12.5; refused requests do not
    // extend the wait.
    if (auto it = _vibrations.find(fullKey); it != _vibrations.end() && now < it->second) return false;
    _vibrations[fullKey] = now + delta;
    world().Service<engine::Platform>().haptics().Play(impact);
    return true;
}

}  // namespace Vornik::Toolbelt
