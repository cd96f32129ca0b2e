#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "game/framework/VnBehaviour.h"

#include <vector>

namespace engine {
class Collider;
}

namespace Vornik {

class Character;
class MapStep;

// Decides each frame whether the ground rolls: the hero looks for the next uncleared step ahead,
// stops the ground while an enemy is within its weapon's range and walks on once the step is
// cleared. Allies only mirror the hero's step and state.
class CharacterMovement : public VnBehaviour {
public:
    // The step being approached or fought; read by the attack to pick targets.
    MapStep* nextStep() const;

    // Centre offset and half-extents of the step search box ahead of the fighter.
    static constexpr engine::Vec3 kSearchOffset{3, 0, 0};
    static constexpr engine::Vec3 kSearchHalfExtents{1, 1, 1};
    // The enemy ray starts this far above the fighter's feet.
    static constexpr engine::Vec2 kRayOffset{0, 1};

    void Wake() override;
    void Update() override;

private:
    void SearchForNextStep();
    bool IsPassedAndEmpty(const MapStep& step) const;
    MapStep* CheckForNextStep();

    engine::Ref<Character> _characterParent;
    engine::Ref<MapStep> _nextStep;
    std::vector<engine::Collider*> _hits;  // reused by the search, so it does not allocate per frame
};

}  // namespace Vornik
