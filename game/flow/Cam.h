#pragma once
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// The fight camera (shakes are added with the camera effects).
class Cam : public VnBehaviour {
public:
    void Wake() override;
};

}  // namespace Vornik
