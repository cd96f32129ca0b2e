#pragma once
#include "engine/core/Ref.h"
#include "game/combat/EventZombie.h"
#include "game/framework/VnBehaviour.h"

#include <vector>

namespace Vornik {

class MapStep;
class Zombie;

// The zombies waiting at one step. It collects them once, forwards every death to the map and
// clears its step when the last one dies; on the level's last step it plays the slow-motion finish.
class ZombieGroup : public VnBehaviour {
public:
    // Raised for each zombie of the group that dies, before the group's own bookkeeping.
    EventZombie OnZombieDie;

    // Collects the zombies (direct children of _zombieParent, each the first Zombie in or below it),
    // inactive ones included: the map counts groups while their spawn point is still hidden.
    void InitZombieGroup();
    // Initialises on demand, then the number collected.
    int GetNbEnemies();
    int NbEnemies() { return GetNbEnemies(); }
    const std::vector<engine::Ref<Zombie>>& ListZombies() const { return _listZombies; }
    int nbZombiesAlive = 0;
    // Collected with no zombie at all: no death will ever clear the step.
    bool IsEmptyGroup() const { return isInit && _nbCollected == 0; }

    // The last step's finish: slow motion of kSlowMotionScale for kSlowMotionSeconds of real time,
    // the step cleared after kLastStepClearDelay, Game.Win after kLastStepWinDelay (game seconds).
    static constexpr float kSlowMotionScale = 0.35f;
    static constexpr float kSlowMotionSeconds = 1;
    static constexpr float kLastStepClearDelay = 1.15f;
    static constexpr float kLastStepWinDelay = 2;

    void Wake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void OnZombieDeath(Zombie* zombie);

    bool _hasDoneAwake = false;
    bool _showReferences = false;
    engine::Ref<engine::GameObject> _zombieParent;
    engine::Ref<engine::GameObject> _debugVisual;
    engine::Ref<MapStep> _mapStepParent;
    std::vector<engine::Ref<Zombie>> _listZombies;
    bool isInit = false;
    int _nbCollected = 0;
};

}  // namespace Vornik
