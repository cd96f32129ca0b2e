#pragma once
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <vector>

namespace Vornik {

class Zombie;
class ZombieGroup;

// A stop on the level path. Its zombie group stays hidden until a mover detects the step ahead;
// once the group is empty the step is cleared and reports to the map.
class MapStep : public VnBehaviour {
public:
    // Set by the map on the step whose clearing ends the level.
    bool IsLastStep = false;

    // Initialises the zombie group, once. Called by the map in x order at level start.
    void InitMapStep();

    bool IsCleared() const { return _isCleared; }
    // true for the first time tells the map first; setting it again does nothing more.
    void SetIsCleared(bool value);
    bool IsDetected() const { return _isDetected; }
    // Shows (true) or hides (false) the spawn point, and with it the group.
    void SetIsDetected(bool value);
    ZombieGroup* zombieGroup() const;
    // The group's living zombies; empty without a group.
    const std::vector<engine::Ref<Zombie>>& ListZombies() const;
    // No group, or a group collected empty: nothing here will ever clear the step.
    bool HasNothingToFight() const;

    void Wake() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    bool _isDetected = false;
    bool _isCleared = false;
    engine::Ref<ZombieGroup> _zombieGroup;
    bool _showReferences = false;
    engine::Ref<engine::GameObject> _debugVisual;
    engine::Ref<engine::GameObject> _ZombieGroupSpawnPos;
    bool isInit = false;
};

}  // namespace Vornik
