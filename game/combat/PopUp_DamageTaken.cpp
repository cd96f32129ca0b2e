#include "game/combat/PopUp_DamageTaken.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vornik {

namespace {

// Every hit is launched at least this much faster than the resting drift.
constexpr float kLaunchBoost = 3;
// The launch speed settles back over this share of the pop-up's life.
constexpr float kSettleShare = 0.5f;
// Tilt in whole degrees, from the first value up to (not including) the second.
constexpr int kTiltMin = -14;
constexpr int kTiltEnd = 14;
// Sideways scatter in world units, either way.
constexpr float kScatter = 0.2f;

// Damage as shown: truncated toward zero and held inside int, so a huge hit cannot overflow.
int ShownDamage(float damage) {
    if (!(damage == damage)) return 0;
    constexpr float kMax = static_cast<float>(std::numeric_limits<int>::max());
    if (damage >= kMax) return std::numeric_limits<int>::max();
    if (damage <= -kMax) return std::numeric_limits<int>::min();
    return static_cast<int>(damage);
}

}  // namespace

void PopUp_DamageTaken::Fields(engine::FieldVisitor& v) {
    PopUp::Fields(v);
    v("_bonusSpeedFromDamageRatio", _bonusSpeedFromDamageRatio);
    v("canvas", canvas);
}

void PopUp_DamageTaken::Start() {
    Appear();
    engine::GameObject* go = gameObject();
    engine::Vec3 angles = go->localEulerAngles();
    angles.z += static_cast<float>(world().random().Range(kTiltMin, kTiltEnd));
    go->SetLocalEulerAngles(angles);
}

void PopUp_DamageTaken::SetupPopUp(float nbDamageTaken, float dmgRatioOverLife, engine::Rgba colorHit) {
    SetValue(ShownDamage(nbDamageTaken), colorHit);
    // A victim without life gives an infinite or undefined ratio: the first counts as the whole bar,
    // the second as nothing.
    const float ratio = dmgRatioOverLife > 0 ? std::min(dmgRatioOverLife, 1.0f) : 0.0f;
    _currentSpeed = _speedNormal + kLaunchBoost + ratio * (_bonusSpeedFromDamageRatio - _speedNormal);
    engine::tween::To([this] { return _currentSpeed; }, [this](float s) { _currentSpeed = s; }, _speedNormal,
                      totalDuration * kSettleShare)
        .SetTarget(this);
    engine::GameObject* go = gameObject();
    go->SetPosition(go->position() + engine::Vec3{world().random().Range(-kScatter, kScatter), 0, 0});
}

}  // namespace Vornik
