#include "game/combat/Zombie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Saturate.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/scene2d/ShapeRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/combat/AnimType.h"
#include "game/combat/Character.h"
#include "game/combat/LifeBarFill.h"
#include "game/combat/PopUp_DamageTaken.h"
#include "game/combat/ZombieAnimator.h"
#include "game/combat/ZombieAttack.h"
#include "game/combat/ZombieMovement.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/level/Map.h"
#include "game/level/MapChunk.h"
#include "game/progression/Player.h"
#include "game/progression/StatsManager.h"

#include <cmath>

namespace Vornik {

namespace {

const engine::Vec3 kPopUpOffset{0, 0.2f, -0.2f};
constexpr engine::Rgba kNormalColor{1, 1, 1, 1};
constexpr engine::Rgba kCriticalColor{1, 0, 0, 1};
constexpr engine::Rgba kSuperCriticalColor{0.72f, 0, 1, 1};
// The green channel is 95, not 95/255: on screen it saturates to a bright yellow-green.
constexpr engine::Rgba kHyperCriticalColor{1, 95, 0.95f, 1};
constexpr float kSuperCriticalFactor = 2, kHyperCriticalFactor = 4, kUltraCriticalFactor = 8;
constexpr const char* kChallengeLevelPrefix = "Level";
// Hit points grow every hundred levels: a share p + kHpGrowthStep × i for the i-th hundred.
constexpr float kHpGrowthStep = 0.076f;
constexpr int kHundred = 100;
// Loop mode replays a level five back, so its zombies scale as if six levels were missing.
constexpr int kLoopLevelOffset = 6;

int ChallengeLevel(const DataManager* d, const std::string& key) {
    return d ? d->GetIntInRange(kChallengeLevelPrefix + key, 0, 0, INT32_MAX) : 0;
}

}  // namespace

void Zombie::Fields(engine::FieldVisitor& v) {
    v("hp", hp);
    v("hpFill", hpFill);
    if (v.BeginRecord("baseCoins")) {
        v("value", baseCoins.value);
        v("exponent", baseCoins.exponent);
        v.EndRecord();
    }
    v("multiplicator", multiplicator);
    v("challengerKey", challengerKey);
    v("hpPerLevel", hpPerLevel);
    v("_popUpDamageTaken", _popUpDamageTaken);
    v("_vfxGoldDirectional", _vfxGoldDirectional);
    v("_blinkMat", _blinkMat);
}

ZombieMovement* Zombie::zombieMovement() const {
    return _zombieMovement.Get();
}
ZombieAttack* Zombie::zombieAttack() const {
    return _zombieAttack.Get();
}
ZombieAnimator* Zombie::zombieAnimator() const {
    return _zombieAnimator.Get();
}

void Zombie::Wake() {
    VnBehaviour::Wake();
    engine::GameObject* o = gameObject();
    _zombieMovement = o->GetComponent<ZombieMovement>();
    _zombieAttack = o->GetComponent<ZombieAttack>();
    _zombieAnimator = o->GetComponent<ZombieAnimator>();
    for (engine::ShapeRenderer* r : o->GetComponentsInChildren<engine::ShapeRenderer>(true))
        _arrRenderers.emplace_back(r);
}

float Zombie::ScaledHp(float hp, float hpPerLevel, int level, bool loop, float p) {
    hp += hpPerLevel * static_cast<float>(loop ? level - kLoopLevelOffset : level - 1);
    const int k = level / kHundred;
    float s = 0;
    if (level >= kHundred)
        for (int i = 0; i < k; ++i) s += p + kHpGrowthStep * static_cast<float>(i);
    // In 64 bits: past level ~2 million the product leaves the int range.
    const int64_t f = (int64_t{k} * (k - 1) * 5) / kHundred;
    return hp + s * hp * static_cast<float>(f);
}

BigNumber Zombie::LevelCoins(const BigNumber& baseCoins, double multiplicator, int level) {
    return baseCoins * BigNumber(std::pow(multiplicator, static_cast<double>(level - 1)));
}

Zombie::Hit Zombie::RollHit(float d, float r, float criticalChances, float superCriticalChances,
                            float hyperCriticalChances) {
    if (r > criticalChances) return {d, 1, kNormalColor, 0, false};
    if (r > superCriticalChances)
        return {d * kSuperCriticalFactor, kSuperCriticalFactor, kCriticalColor, 1, true};
    if (r > hyperCriticalChances)
        return {d * kHyperCriticalFactor, kHyperCriticalFactor, kSuperCriticalColor, 2, true};
    return {d * kUltraCriticalFactor, kUltraCriticalFactor, kHyperCriticalColor, 3, true};
}

void Zombie::Start() {
    DataManager* d = dataManager();
    if (!challengerKey.empty()) {
        hp *= static_cast<float>(ChallengeLevel(d, challengerKey));
    } else {
        Game* g = game();
        hp = ScaledHp(hp, hpPerLevel, d ? d->GetLevel() : 1, g && g->GameLoop(),
                      g ? g->purcentageZombHpPerLoop : 0);
    }
    _hpBase = hp;
    TweenLifeBar(hp / hp);
}

void Zombie::TweenLifeBar(float fill) {
    LifeBarFill::TweenTo(hpFill.Get(), fill, kLifeBarTweenSeconds);
}

void Zombie::TakeDamages(float damageValue) {
    if (_isDead) return;
    Player* p = player();
    const float roll = world().random().Range(0.0f, kRollMax);
    const Hit hit =
        p ? RollHit(damageValue, roll, p->criticalChances, p->superCriticalChances, p->hyperCriticalChances)
          : Hit{damageValue, 1, kNormalColor, 0, false};
    if (!hit.critical) {
        hp -= damageValue;
    } else {
        const float bonus = p ? p->criticalBonus : 0;
        hp -= hit.damage + hit.damage / 100 * bonus;
    }
    SpawnPopUp(hit);
    if (hit.critical) {
        Cue("hit.critical");
        if (Cam* c = cam()) c->CamShakeLight();
    }

    if (hp <= 0) {
        Dead();
        return;
    }
    TweenLifeBar(hp / _hpBase);
    if (Cam* c = cam()) c->CamShakeMicro();
    if (ZombieAnimator* a = zombieAnimator()) a->SetAnim(AnimType::Hit, true, 0);
    Blink();
}

void Zombie::Blink() {
    for (const auto& ref : _arrRenderers)
        if (engine::ShapeRenderer* r = ref.Get()) Blink(*r, kBlinkSeconds);
}

void Zombie::Blink(engine::ShapeRenderer& renderer, float duration) {
    if (renderer.material.name == _blinkMat.name) return;
    const engine::Material kept = renderer.material;
    renderer.material = _blinkMat;
    engine::Ref<engine::ShapeRenderer> ref = &renderer;
    const engine::Rgba from = kept.color;
    const engine::Rgba to = _blinkMat.color;
    engine::tween::ColorTo([ref, from] { return ref ? ref->material.color : from; },
                           [ref](engine::Rgba c) {
                               if (engine::ShapeRenderer* r = ref.Get()) r->material.color = c;
                           },
                           to, duration)
        .SetEase(engine::Ease::Flash, kBlinkFlashes)
        .SetTarget(&renderer)
        .OnComplete([ref, kept] {
            if (engine::ShapeRenderer* r = ref.Get()) r->material = kept;
        });
}

void Zombie::SpawnPopUp(const Hit& hit) {
    if (_popUpDamageTaken.IsEmpty()) return;
    Game* g = game();
    Map* map = g ? g->map() : nullptr;
    MapChunk* chunk = map ? map->presentMapChunk() : nullptr;
    engine::GameObject* fill = hpFill.Get();
    if (!chunk || !fill) return;
    engine::GameObject* o = engine::Templates::Instantiate(world(), _popUpDamageTaken, chunk->gameObject());
    if (!o) return;
    o->SetPosition(fill->position() + kPopUpOffset);
    auto* popUp = o->GetComponent<PopUp_DamageTaken>();
    if (!popUp) return;
    if (engine::Canvas* c = popUp->canvas.Get()) c->sortingOrder += hit.layerBoost;
    popUp->SetupPopUp(static_cast<float>(engine::SaturatingCast<int>(hit.damage)), hit.damage / _hpBase,
                      hit.color);
}

void Zombie::Dead() {
    if (_isDead) return;
    _isDead = true;
    Game* g = game();
    if (g) g->EventZombieKilled();
    TweenLifeBar(0);
    LifeBarFill::Set(hpFill.Get(), 0);
    if (Cam* c = cam()) c->CamShakeStrong();
    Cue("zombie.death");
    if (ZombieAnimator* a = zombieAnimator()) a->SetAnim(AnimType::Die, true, 0);
    if (ZombieMovement* m = zombieMovement()) m->SetCanMove(false);
    if (ZombieAttack* a = zombieAttack()) a->SetCanAttack(false);

    if (Player* p = player()) {
        DataManager* d = dataManager();
        const BigNumber r = LevelCoins(baseCoins, multiplicator, d ? d->GetLevel() : 1);
        Character* hero = p->character.Get();
        StatsManager* stats = hero ? hero->statsManager() : nullptr;
        const double goldDrop = stats ? stats->ValueOr(StatType::GoldDropMultiplier, 1) : 1;
        const double bonus = static_cast<double>(p->bonusCoins.value()) / 100;
        p->AddCoins(r + r * (bonus * goldDrop));
        Cue("coin");
    }

    if (!_vfxGoldDirectional.IsEmpty()) {
        Map* map = g ? g->map() : nullptr;
        if (MapChunk* chunk = map ? map->presentMapChunk() : nullptr) {
            engine::GameObject* o =
                engine::Templates::Instantiate(world(), _vfxGoldDirectional, chunk->gameObject());
            if (o) o->SetPosition(gameObject()->position() + engine::Vec3{0, kGoldEffectHeight, 0});
        }
    }
    OnZombieDie.Invoke(this);
}

void Zombie::Destroy() {
    world().Destroy(gameObject());
}

}  // namespace Vornik
