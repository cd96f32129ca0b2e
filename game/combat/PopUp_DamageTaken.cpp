#include "game/combat/PopUp_DamageTaken.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/BigNumberFormatter.h"
#include "game/meta/ButtonDailyMissions.h"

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
// The shadow's opacity against the number's.
constexpr float kShadowAlpha = 0.75f;
// Sideways scatter in world units, either way, inside a lane.
constexpr float kScatter = 0.08f;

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
    v("tierScales", tierScales);
    v("shadow", shadow);
}

void PopUp_DamageTaken::Start() {
    Appear();
    engine::GameObject* go = gameObject();
    engine::Vec3 angles = go->localEulerAngles();
    angles.z += static_cast<float>(world().random().Range(kTiltMin, kTiltEnd));
    go->SetLocalEulerAngles(angles);
}

void PopUp_DamageTaken::SetupPopUp(float nbDamageTaken, float dmgRatioOverLife, engine::Rgba colorHit,
                                   int tier) {
    SetValue(ShownDamage(nbDamageTaken), colorHit);
    if (engine::Text* label = text.Get()) {
        // Damage grows as big as coins do: it reads in the player's notation past a thousand.
        label->SetText(BigNumberFormatter::FormatAmount(std::trunc(BigNumber::Finite(nbDamageTaken))));
        if (!tierScales.empty()) {
            const size_t i = std::min(static_cast<size_t>(std::max(tier, 0)), tierScales.size() - 1);
            label->SetFontSize(label->fontSize() * tierScales[i]);
        }
        if (engine::Text* s = shadow.Get()) {
            s->SetText(label->text());
            s->SetFontSize(label->fontSize());
        }
    }
    // A victim without life gives an infinite or undefined ratio: the first counts as the whole bar,
    // the second as nothing.
    const float ratio = dmgRatioOverLife > 0 ? std::min(dmgRatioOverLife, 1.0f) : 0.0f;
    _currentSpeed = _speedNormal + kLaunchBoost + ratio * (_bonusSpeedFromDamageRatio - _speedNormal);
    engine::tween::To([this] { return _currentSpeed; }, [this](float s) { _currentSpeed = s; }, _speedNormal,
                      totalDuration * kSettleShare)
        .SetTarget(this);
    engine::GameObject* go = gameObject();
    const int lane = _nextLane;
    _nextLane = (_nextLane + 1) % kLanes;
    const float side = (static_cast<float>(lane) - (kLanes - 1) * 0.5f) * kLaneSpacing;
    go->SetPosition(go->position() + engine::Vec3{side + world().random().Range(-kScatter, kScatter),
                                                  static_cast<float>(lane) * kLaneRise, 0});
}

void PopUp_DamageTaken::LateUpdate() {
    PopUp::LateUpdate();
    engine::Text* label = text.Get();
    auto* rect = label ? label->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    Game* g = game();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    if (!rect || !hud) return;
    engine::Vec2 size;
    if (!label->DrawnSize(size)) return;
    const engine::Vec2 ppu = rect->PixelsPerUnit();
    const float halfW = size.x * ppu.x * 0.5f + kClearancePx, halfH = size.y * ppu.y * 0.5f + kClearancePx;
    engine::Vec2 at = rect->ScreenPosition();
    // Under the top bar: a number that rises that far fades out over its own height before the
    // bar's edge and goes no higher, rather than stacking up there beside the next ones.
    float fade = 1;
    if (engine::GameObject* bar = hud->gameObject()->Find(MenuGame::kTopBar))
        if (auto* r = bar->GetComponent<engine::RectTransform>(); r && bar->activeInHierarchy()) {
            const float limit = r->ScreenRect().y + r->ScreenRect().h + halfH;
            fade = std::clamp((at.y - limit) / (2 * halfH), 0.0f, 1.0f);
            at.y = std::max(at.y, limit);
        }
    label->color.a = std::min(label->color.a, fade);
    // Beside the buttons over the sky (the daily missions button): moved off to the side nearer the
    // fight's middle.
    if (ButtonDailyMissions* b = hud->dailyMission.Get())
        if (auto* r = b->gameObject()->GetComponent<engine::RectTransform>();
            r && b->gameObject()->activeInHierarchy()) {
            const engine::Rect box = r->ScreenRect();
            const bool overlaps = at.x + halfW > box.x && at.x - halfW < box.x + box.w &&
                                  at.y + halfH > box.y && at.y - halfH < box.y + box.h;
            if (overlaps) at.x = box.x - halfW;
        }
    rect->SetScreenPosition(at);
    if (engine::Text* s = shadow.Get()) {
        if (auto* r = s->gameObject()->GetComponent<engine::RectTransform>())
            r->SetScreenPosition(at + engine::Vec2{kShadowOffsetPx, kShadowOffsetPx});
        s->color.a = label->color.a * kShadowAlpha;
    }
}

}  // namespace Vornik
