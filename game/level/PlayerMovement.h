#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "game/framework/VnBehaviour.h"

#include <vector>

namespace engine {
class Collider;
}

namespace Vornik {

class MapStep;

// A self-contained ground driver: it stops the ground when the next step reaches its own x and
// touches no character state. Scenes carry it instead of a fighter's CharacterMovement.
class PlayerMovement : public VnBehaviour {
public:
    MapStep* nextStep() const;

    // The fixed world point the step search box is centred on, and its half-extents.
    static constexpr engine::Vec3 kSearchCenter{10, 0, 0};
    static constexpr engine::Vec3 kSearchHalfExtents{1, 1, 1};

    void Update() override;

private:
    MapStep* CheckForNextStep();

    engine::Ref<MapStep> _nextStep;
    std::vector<engine::Collider*> _hits;
};

}  // namespace Vornik
