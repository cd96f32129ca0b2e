#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class GameObject;
}

namespace Vornik {

// A coin flight: a coin jumps out of a point, then flies along a quadratic Bézier curve into the coin
// counter and disappears.
class CoinDropper : public VnBehaviour {
public:
    // Carried for content; nothing reads it.
    int _baseCoinDrop = 10;
    engine::TemplateRef _coin;
    // Where coins are made; empty: the HUD, or this object when there is no HUD.
    engine::Ref<engine::GameObject> coinParent;
    // The counter the coins fly into; when empty, the HUD's coin counter, and without a HUD
    // `targetPoint` (world units).
    engine::Ref<engine::GameObject> coinsPos;
    engine::Vec3 targetPoint;

    // Does nothing: coins are dropped through DropCollectable.
    void DropGold() {}
    // Makes a coin at `spawnPos` (world), jumps it to a random point within one unit of there with
    // that height, then sends it to the counter. Nothing without a coin template.
    virtual void DropCollectable(engine::Vec3 spawnPos, float jumpHeight);
    // Stops the coin's tweens and flies it to the counter in half a second.
    void JumpToCoinBag(engine::GameObject* drop);

    // Where a flying coin heads for now (the counter may move while it flies).
    engine::Vec3 Target() const;

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::GameObject* Counter() const;
    engine::Co FlyToBag(engine::Ref<engine::GameObject> coin);
};

}  // namespace Vornik
