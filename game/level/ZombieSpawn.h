#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// A placeholder in a level template that replaces itself, when it wakes, with one zombie: the
// forced template, or one drawn at random from the map's zombie kinds.
class ZombieSpawn : public VnBehaviour {
public:
    bool hasSpawned = false;
    engine::TemplateRef forceZombie;

    // The zombie made (under the spawner's parent, at its place), or null when already spawned or
    // there is nothing to spawn. The spawner's object is destroyed.
    engine::GameObject* SpawnZombies();

    void Wake() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
