#pragma once

namespace engine {

// The haptic patterns a phone's haptics library offers, lightest impacts first.
enum class HapticType {
    SoftImpact,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    Failure,
    Selection,
    Success,
    Warning
};
inline constexpr int kHapticTypeCount = 9;

const char* HapticName(HapticType type);

// The device's vibration motor.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticType type) = 0;
};

}  // namespace engine
