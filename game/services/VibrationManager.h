#pragma once
#include "engine/platform/Haptics.h"
#include "game/services/BaseManager.h"

#include <string>
#include <unordered_map>

namespace Vornik::Toolbelt {

struct Cue;

// Every haptic request of the game goes through here. Nothing is felt unless the configuration's
// Vibration flag and the player's switch are on; and a request is dropped while its key (the
// haptic's name, a hyphen and the caller's key, "LightImpact-coin") is still within the `delta`
// seconds of game time the last felt request of that key asked for, so a burst of coins buzzes once.
class VibrationManager : public BaseManager {
public:
    void SoftImpact(float delta = 0, const std::string& key = "") {
        SmartImpact(engine::HapticType::SoftImpact, delta, key);
    }
    void LightImpact(float delta = 0, const std::string& key = "") {
        SmartImpact(engine::HapticType::LightImpact, delta, key);
    }
    void MediumImpact(float delta = 0, const std::string& key = "") {
        SmartImpact(engine::HapticType::MediumImpact, delta, key);
    }
    void HeavyImpact(float delta = 0, const std::string& key = "") {
        SmartImpact(engine::HapticType::HeavyImpact, delta, key);
    }
    void RigidImpact(float delta = 0, const std::string& key = "") {
        SmartImpact(engine::HapticType::RigidImpact, delta, key);
    }
    void Failure(float delta = 0, const std::string& key = "") {
        SmartImpact(engine::HapticType::Failure, delta, key);
    }
    void Selection(float delta = 0, const std::string& key = "") {
        SmartImpact(engine::HapticType::Selection, delta, key);
    }
    void Success(float delta = 0, const std::string& key = "") {
        SmartImpact(engine::HapticType::Success, delta, key);
    }
    void Warning(float delta = 0, const std::string& key = "") {
        SmartImpact(engine::HapticType::Warning, delta, key);
    }
    // A cue's haptic, under the key of the cue's name with the cue's interval. Whether it was felt.
    bool PlayCue(const Cue& cue);
    // Returns whether the haptic was played.
    bool SmartImpact(engine::HapticType impact, float delta, const std::string& key);

private:
    // Key → the earliest game time (seconds) it may vibrate again.
    std::unordered_map<std::string, double> _vibrations;
};

}  // namespace Vornik::Toolbelt
