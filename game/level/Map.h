#pragma once
#include "game/framework/VnBehaviour.h"

#include <string>

namespace Vornik {

// One level: its ground, its steps and their zombie groups.
class Map : public VnBehaviour {
public:
    // Set on challenge maps: the key of the challenge this map plays.
    std::string challengerKey;

    // Target scroll speed ratio (0 stops the ground, 1 walks).
    void ChangeSpeed(float ratio) { _speedRatio = ratio; }
    float speedRatio() const { return _speedRatio; }

    void Fields(engine::FieldVisitor& v) override;

private:
    float _speedRatio = 0;
};

}  // namespace Vornik
