#pragma once
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

class Zombie;

// Walks the zombie toward the hero (−x in its parent's space, on top of the ground's scroll)
// until its first attack.
class ZombieMovement : public VnBehaviour {
public:
    // World units per second of game time.
    float speed = 1;

    bool CanMove() const { return _canMove; }
    // A zombie that stops walking also stops its walk animation.
    void SetCanMove(bool value);

    void Wake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<Zombie> _zombieParent;
    bool _canMove = true;
};

}  // namespace Vornik
