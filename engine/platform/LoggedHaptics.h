#pragma once
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"

#include <array>

namespace engine {

// Stand-in for the haptics library: a desktop has no motor, so each haptic is logged and counted
// (tests and the driver read the counts).
class LoggedHaptics : public WorldService, public Haptics {
public:
    explicit LoggedHaptics(World&) {}

    void Play(HapticType type) override;

    int Count(HapticType type) const { return _counts[static_cast<int>(type)]; }
    int Total() const;
    void ResetCounts() { _counts.fill(0); }

private:
    std::array<int, kHapticTypeCount> _counts{};
};

}  // namespace engine
