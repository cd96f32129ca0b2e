/*
 * Spawns a coin, lets it hop to a random spot nearby and then flies it along a curve to the coin
 * counter, where it is destroyed. The end of the hop starts the flight, which runs as a routine
 * over many frames. Coin and dropper can vanish in between, so both are held by references that
 * are checked before use.
 */
#include "game/combat/CoinDropper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/BezierCurve.h"

#include <cmath>
#include <numbers>

namespace Vornik {

namespace {
// Hop and flight follow each other, so a coin is on screen for about 1.05 seconds.
constexpr float kJumpSeconds = 0.55f;
constexpr int kJumps = 1;
constexpr float kFlightSeconds = 0.5f;
// The curve's control point rises or dips by up to this much, so coins do not fly in one line.
constexpr float kCurveSpread = 0.5f;
}  // namespace

void CoinDropper::Fields(engine::FieldVisitor& v) {
    v("_baseCoinDrop", _baseCoinDrop);
    v("_coin", _coin);
    v("coinParent", coinParent);
    v("coinsPos", coinsPos);
    v("targetPoint", targetPoint);
}

// The dropper's own counter comes first, then the HUD's; if both are missing, Target falls back to
// the fixed point.
engine::GameObject* CoinDropper::Counter() const {
    if (engine::GameObject* counter = coinsPos.Get()) return counter;
    const Game* g = game();
    const MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    return hud ? hud->coinsPos.Get() : nullptr;
}

engine::Vec3 CoinDropper::Target() const {
    if (engine::GameObject* counter = Counter()) return counter->position();
    return targetPoint;
}

void CoinDropper::DropCollectable(engine::Vec3 spawnPos, float jumpHeight) {
    if (_coin.IsEmpty()) return;
    engine::GameObject* parent = coinParent.Get();
    if (!parent) {
        Game* g = game();
        MenuGame* hud = g ? g->menuGame.Get() : nullptr;
        parent = hud ? hud->gameObject() : gameObject();
    }
    engine::GameObject* coin = engine::Templates::Instantiate(world(), _coin, parent);
    if (!coin) return;
    coin->SetPosition(spawnPos);
    // A uniform point of the unit disc.
    engine::Random& random = world().random();
    const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The square root spreads the landings evenly over the disc's area. A random value of 0.25
    // gives radius 0.5, and that inner circle is a quarter of the disc; without the root, coins
    // would crowd the centre.
    const float radius = std::sqrt(random.Value());
    const engine::Vec3 landing =
        spawnPos + engine::Vec3{radius * std::cos(angle), radius * std::sin(angle), 0};
    engine::Ref<CoinDropper> self = this;
    engine::Ref<engine::GameObject> coinRef = coin;
    engine::tween::Jump(coin, landing, jumpHeight, kJumps, kJumpSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, coinRef] {
            if (self && coinRef) self->JumpToCoinBag(coinRef.Get());
        });
}

void CoinDropper::JumpToCoinBag(engine::GameObject* drop) {
    if (!drop) return;
    // Any tween left on the coin would fight the flight over its position.
    engine::tween::KillTweensOf(drop);
    StartRoutine(engine::MakeRoutine(FlyToBag(drop)));
}

engine::Co CoinDropper::FlyToBag(engine::Ref<engine::GameObject> coin) {
    if (!coin) co_return;
    // With no parent, the coin's local position is its world position, so start and target are in
    // the same space.
    coin->SetParent(nullptr, true);
    const engine::Vec3 start = coin->localPosition();
    engine::Vec3 target = Target();
    const engine::Vec3 control{(start.x + target.x) / 2,
                               start.y + world().random().Range(-kCurveSpread, kCurveSpread),
                               (start.z + target.z) / 2};
    engine::Log::Debug(" ----- position = ({}, {}, {})", target.x, target.y, target.z);
    engine::Log::Debug(" ----- initial position = ({}, {}, {})", start.x, start.y, start.z);
    float t = 0;
    while (t < kFlightSeconds) {
        if (!coin) co_return;
        // The target is read again each frame so that the coin follows a moving counter, while the
        // control point stays as first computed. With frames of 0.25 seconds the coin is placed at
        // fractions 0 and 0.5, and then the loop ends.
        target = Target();
        coin->SetLocalPosition(BezierCurve::QuadraticCurve(start, control, target, t / kFlightSeconds));
        t += world().time.deltaTime;
        co_await engine::NextFrame();
    }
    if (!coin) co_return;
    coin->SetActive(false);
    world().Destroy(coin.Get());
}

}  // namespace Vornik
