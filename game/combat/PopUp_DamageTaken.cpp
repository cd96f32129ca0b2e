#include "game/combat/PopUp_DamageTaken.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiState.h"
#include "game/combat/DamageNumbers.h"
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
    // A pooled number starts each life from the pool, in the order the hits took them.
    if (!_pool) FirstFrame();
}

int PopUp_DamageTaken::DrawTilt(engine::World& world) {
    return world.random().Range(kTiltMin, kTiltEnd);
}

void PopUp_DamageTaken::FirstFrame() {
    _awaitingFirstFrame = false;
    Appear();
    engine::GameObject* go = gameObject();
    engine::Vec3 angles = go->localEulerAngles();
    angles.z += static_cast<float>(DrawTilt(world()));
    go->SetLocalEulerAngles(angles);
}

void PopUp_DamageTaken::Update() {
    if (!_awaitingFirstFrame) PopUp::Update();
}

void PopUp_DamageTaken::LateUpdate() {
    if (!_awaitingFirstFrame) PopUp::LateUpdate();
}

void PopUp_DamageTaken::Finish() {
    if (_pool)
        _pool->Release(*this);
    else
        PopUp::Finish();
}

void PopUp_DamageTaken::OnDestroy() {
    if (_pool) _pool->Release(*this, true);
}

void PopUp_DamageTaken::JoinPool(DamageNumbers& pool, const std::string& kind) {
    _pool = &pool;
    _kind = kind;
    _authored.angles = gameObject()->localEulerAngles();
    if (engine::Text* label = text.Get()) {
        _authored.color = label->color;
        _authored.fontSize = label->fontSize();
        if (engine::RectTransform* r = textRect()) _authored.textAt = r->anchoredPosition();
    }
    if (engine::Text* s = shadow.Get()) {
        _authored.shadowColor = s->color;
        _authored.shadowFontSize = s->fontSize();
        if (!_shadowRect) _shadowRect = s->gameObject()->GetComponent<engine::RectTransform>();
        if (engine::RectTransform* r = _shadowRect.Get()) _authored.shadowAt = r->anchoredPosition();
    }
    if (engine::Canvas* c = canvas.Get()) _authored.sortingOrder = c->sortingOrder;
}

void PopUp_DamageTaken::Rearm() {
    ++_life;
    _awaitingFirstFrame = true;
    _measured = false;
    engine::GameObject* go = gameObject();
    go->SetLocalEulerAngles(_authored.angles);
    go->SetLocalScale(engine::Vec3{_baseScale, _baseScale, _baseScale});
    if (engine::Text* label = text.Get()) {
        label->color = _authored.color;
        label->SetFontSize(_authored.fontSize);
        if (engine::RectTransform* r = textRect()) r->SetAnchoredPosition(_authored.textAt);
    }
    if (engine::Text* s = shadow.Get()) {
        s->color = _authored.shadowColor;
        s->SetFontSize(_authored.shadowFontSize);
        if (engine::RectTransform* r = _shadowRect.Get()) r->SetAnchoredPosition(_authored.shadowAt);
    }
    if (engine::Canvas* c = canvas.Get()) c->sortingOrder = _authored.sortingOrder;
    currentDuration = totalDuration;
    _currentSpeed = _speedNormal;
    ResetMotion();
}

void PopUp_DamageTaken::SetupPopUp(float nbDamageTaken, float dmgRatioOverLife, engine::Rgba colorHit,
                                   int tier) {
    SetValue(ShownDamage(nbDamageTaken), colorHit);
    _measured = false;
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
    SettleSpeed(_speedNormal, totalDuration * kSettleShare);
    engine::GameObject* go = gameObject();
    const int lane = _nextLane;
    _nextLane = (_nextLane + 1) % kLanes;
    const float side = (static_cast<float>(lane) - (kLanes - 1) * 0.5f) * kLaneSpacing;
    go->SetPosition(go->position() + engine::Vec3{side + world().random().Range(-kScatter, kScatter),
                                                  static_cast<float>(lane) * kLaneRise, 0});
}

const HudEdges::Edges& HudEdges::Now() {
    if (_frame == _world.time.frameCount) return _edges;
    _frame = _world.time.frameCount;
    _edges = {};
    Game* g = VnBehaviour::GAME.Get();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    if (!hud) return _edges;
    _edges.hud = true;
    if (engine::GameObject* bar = hud->gameObject()->Find(MenuGame::kTopBar))
        if (auto* r = bar->GetComponent<engine::RectTransform>(); r && bar->activeInHierarchy()) {
            _edges.topBar = true;
            _edges.topBarBottom = r->ScreenRect().y + r->ScreenRect().h;
        }
    if (ButtonDailyMissions* b = hud->dailyMission.Get())
        if (auto* r = b->gameObject()->GetComponent<engine::RectTransform>();
            r && b->gameObject()->activeInHierarchy()) {
            _edges.button = true;
            _edges.buttonRect = r->ScreenRect();
        }
    return _edges;
}

void PopUp_DamageTaken::Placed(engine::RectTransform& rect, const engine::UiState& parent) {
    engine::Text* label = text.Get();
    if (!label) return;
    if (!_hud) _hud = &world().Service<HudEdges>();
    const HudEdges::Edges& edges = _hud->Now();
    if (!edges.hud) return;
    engine::UiState own = parent;
    own.rect = rect.ComputeScreenRect(parent.rect, own.ppu);
    // Measuring a text lays it out: done again only when the number or its scale changed.
    if (!_measured || own.ppu.y != _measuredPpu || own.rect.w != _measuredWidth) {
        if (!label->DrawnSizeIn(own, _drawnSize)) return;
        _measured = true;
        _measuredPpu = own.ppu.y;
        _measuredWidth = own.rect.w;
    }
    const engine::Vec2 size = _drawnSize;
    const engine::Vec2 ppu = own.ppu;
    const float halfW = size.x * ppu.x * 0.5f + kClearancePx, halfH = size.y * ppu.y * 0.5f + kClearancePx;
    engine::Vec2 at = rect.ScreenPositionIn(parent);
    // Under the top bar: a number that rises that far fades out over its own height before the
    // bar's edge and goes no higher, rather than stacking up there beside the next ones.
    float fade = 1;
    if (edges.topBar) {
        const float limit = edges.topBarBottom + halfH;
        fade = std::clamp((at.y - limit) / (2 * halfH), 0.0f, 1.0f);
        at.y = std::max(at.y, limit);
    }
    label->color.a = std::min(label->color.a, fade);
    // Beside the buttons over the sky (the daily missions button): moved off to the side nearer the
    // fight's middle.
    if (edges.button) {
        const engine::Rect box = edges.buttonRect;
        const bool overlaps = at.x + halfW > box.x && at.x - halfW < box.x + box.w && at.y + halfH > box.y &&
                              at.y - halfH < box.y + box.h;
        if (overlaps) at.x = box.x - halfW;
    }
    rect.SetScreenPositionIn(at, parent);
    if (engine::Text* s = shadow.Get()) {
        if (!_shadowRect) _shadowRect = s->gameObject()->GetComponent<engine::RectTransform>();
        if (engine::RectTransform* r = _shadowRect.Get())
            r->SetScreenPositionIn(at + engine::Vec2{kShadowOffsetPx, kShadowOffsetPx}, parent);
        s->color.a = label->color.a * kShadowAlpha;
    }
}

}  // namespace Vornik
