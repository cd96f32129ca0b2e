/*
 * Turns a haptic into a log line plus a per-type tally; Play bumps the type's slot and Total sums
 * the slots on demand.
 */
#include "engine/platform/LoggedHaptics.h"

#include "engine/core/Log.h"

namespace engine {

const char* HapticName(HapticType type) {
    // Indexed by the enum's integer value, so the order here must follow HapticType: value 1 gives
    // "LightImpact".
    static constexpr const char* kNames[kHapticTypeCount] = {"SoftImpact",  "LightImpact", "MediumImpact",
                                                             "HeavyImpact", "RigidImpact", "Failure",
                                                             "Selection",   "Success",     "Warning"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kHapticTypeCount ? kNames[i] : "Unknown";
}

void LoggedHaptics::Play(HapticType type) {
    ++_counts[static_cast<int>(type)];
    Log::Debug("[Haptics] {}", HapticName(type));
}

int LoggedHaptics::Total() const {
    int n = 0;
    for (int c : _counts) n += c;
    return n;
}

}  // namespace engine
