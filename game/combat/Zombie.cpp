#include "game/combat/Zombie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Saturate.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/ShapeRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/combat/AnimType.h"
#include "game/combat/Character.h"
#include "game/combat/DamageNumbers.h"
#include "game/combat/LifeBarFill.h"
#include "game/combat/PopUp_DamageTaken.h"
#include "game/combat/ZombieAnimator.h"
#include "game/combat/ZombieAttack.h"
#include "game/combat/ZombieMovement.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/level/Map.h"
#include "game/level/MapChunk.h"
#include "game/progression/Player.h"
#include "game/progression/StatsManager.h"

#include <cmath>
#include <memory>

namespace Vornik {

namespace {

const engine::Vec3 kPopUpOffset{0, 0.2f, -0.2f};
constexpr engine::Rgba kNormalColor{1, 1, 1, 1};
// Light enough to read on the darker skies too: red, violet and gold, each apart from the others.
constexpr engine::Rgba kCriticalColor{1, 0.25f, 0.2f, 1};
constexpr engine::Rgba kSuperCriticalColor{0.82f, 0.45f, 1, 1};
// Gold: a green channel past 1 would saturate to near white and read as a plain hit.
constexpr engine::Rgba kHyperCriticalColor{1, 0.8f, 0.1f, 1};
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
    // In doubles, saturated into a float at the end: late levels multiply large factors together.
    double h = static_cast<double>(hp) + static_cast<double>(hpPerLevel) *
                                             static_cast<double>(loop ? level - kLoopLevelOffset : level - 1);
    const int k = level / kHundred;
    double s = 0;
    if (level >= kHundred)
        for (int i = 0; i < k; ++i) s += static_cast<double>(p) + static_cast<double>(kHpGrowthStep) * i;
    // In 64 bits: past level ~2 million the product leaves the int range.
    const int64_t f = (int64_t{k} * (k - 1) * 5) / kHundred;
    return SaturatedFloat(h + s * h * static_cast<double>(f));
}

BigNumber Zombie::LevelCoins(const BigNumber& baseCoins, double multiplicator, int level) {
    return baseCoins * BigPower(multiplicator, static_cast<double>(level) - 1.0);
}

Zombie::Hit Zombie::RollHit(float d, float r, float criticalChances, float superCriticalChances,
                            float hyperCriticalChances) {
    if (r > criticalChances) return {d, 1, kNormalColor, 0, false};
    if (r > superCriticalChances)
        return {SaturatedFloat(static_cast<double>(d) * kSuperCriticalFactor), kSuperCriticalFactor,
                kCriticalColor, 1, true};
    if (r > hyperCriticalChances)
        return {SaturatedFloat(static_cast<double>(d) * kHyperCriticalFactor), kHyperCriticalFactor,
                kSuperCriticalColor, 2, true};
    return {SaturatedFloat(static_cast<double>(d) * kUltraCriticalFactor), kUltraCriticalFactor,
            kHyperCriticalColor, 3, true};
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
        hp = SaturatedFloat(static_cast<double>(hp) - damageValue);
    } else {
        const double bonus = p ? p->criticalBonus : 0;
        const double damage = static_cast<double>(hit.damage);
        hp = SaturatedFloat(static_cast<double>(hp) - (damage + damage / 100 * bonus));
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
    // While the timer runs the whole body already wears the blink (nothing else swaps a zombie's
    // materials), and the blow in progress ends it: a crowd splashed by every hit would otherwise
    // walk every part of every zombie again for nothing.
    if (_blinkRunning) return;
    _blinkKept.resize(_arrRenderers.size());
    _blinking.resize(_arrRenderers.size(), 0);
    bool started = false;
    for (size_t i = 0; i < _arrRenderers.size(); ++i) {
        engine::ShapeRenderer* r = _arrRenderers[i].Get();
        // A renderer already wearing the blink is left as it is: it has nothing to put back.
        if (!r || r->material.name == _blinkMat.name) continue;
        _blinkKept[i] = std::move(r->material);
        _blinking[i] = 1;
        r->material = _blinkMat;
        started = true;
    }
    if (!started) return;
    _blinkRunning = true;
    JoinBlinkTimer();
}

namespace {

// Zombies whose flash started between two steps of the tweens end it at the same step, so they
// share one timer: a blow splashing a crowd starts one tween, not one per zombie.
struct BlinkTimer {
    uint64_t serial = 0;
    engine::World* world = nullptr;
    bool open = true;  // until its tween begins: flashes started from now on join it
    std::vector<engine::Ref<Zombie>> zombies;
};

// The timer still taking zombies; it lives as long as its tween.
std::weak_ptr<BlinkTimer>& OpenBlinkTimer() {
    static std::weak_ptr<BlinkTimer> open;
    return open;
}

}  // namespace

void Zombie::JoinBlinkTimer() {
    static uint64_t lastSerial = 0;
    std::shared_ptr<BlinkTimer> timer = OpenBlinkTimer().lock();
    if (!timer || !timer->open || timer->world != &world()) {
        timer = std::make_shared<BlinkTimer>();
        timer->serial = ++lastSerial;
        timer->world = &world();
        OpenBlinkTimer() = timer;
        // Each zombie is checked as a tween aimed at it would check its target: one on its way out
        // hears nothing more.
        auto each = [timer](auto&& fn) {
            for (const engine::Ref<Zombie>& ref : timer->zombies)
                if (Zombie* z = ref.Get(); z && !z->IsDestroying() && z->_blinkTimer == timer->serial) fn(*z);
        };
        engine::tween::To([] { return 0.0f; }, [](float) {}, 1, kBlinkSeconds)
            .OnStart([timer] { timer->open = false; })
            .OnComplete([each] { each([](Zombie& z) { z.EndBlink(); }); })
            .OnKill([timer, each] {
                timer->open = false;
                each([](Zombie& z) {
                    z._blinkRunning = false;
                    z._blinkTimer = 0;
                });
            });
    }
    _blinkTimer = timer->serial;
    timer->zombies.emplace_back(this);
}

void Zombie::EndBlink() {
    for (size_t i = 0; i < _blinking.size() && i < _arrRenderers.size(); ++i) {
        if (!_blinking[i]) continue;
        _blinking[i] = 0;
        if (engine::ShapeRenderer* r = _arrRenderers[i].Get()) r->material = std::move(_blinkKept[i]);
    }
}

void Zombie::SpawnPopUp(const Hit& hit) {
    if (_popUpDamageTaken.IsEmpty()) return;
    Game* g = game();
    Map* map = g ? g->map() : nullptr;
    MapChunk* chunk = map ? map->presentMapChunk() : nullptr;
    engine::GameObject* fill = hpFill.Get();
    if (!chunk || !fill) return;
    auto* popUp = world().Service<DamageNumbers>().Take(_popUpDamageTaken, *chunk->gameObject(),
                                                        fill->position() + kPopUpOffset);
    if (!popUp) return;
    if (engine::Canvas* c = popUp->canvas.Get()) c->sortingOrder += hit.layerBoost;
    popUp->SetupPopUp(static_cast<float>(engine::SaturatingCast<int>(hit.damage)), hit.damage / _hpBase,
                      hit.color, hit.layerBoost);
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
        // Kill coins wait for the next write of the wallet: a commit per kill would cost more than the
        // few seconds of coins a crash can lose.
        p->AddCoins(r + r * (bonus * goldDrop), false);
        Cue("coin");
        FlyCoins();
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
    InvokeCallback(kCorpseSeconds, [this] { FadeCorpse(); });
}

void Zombie::FlyCoins() {
    Game* g = game();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    const engine::Camera* camera = hud ? engine::Camera::Main(world()) : nullptr;
    if (!camera) return;
    const engine::Vec3 at = gameObject()->position() + engine::Vec3{0, kGoldEffectHeight * 0.5f, 0};
    hud->FlyCoinsFrom(camera->WorldToScreenPoint(at), kKillCoins);
}

void Zombie::FadeCorpse() {
    // A blink still running would put the old colour back over the fade: it ends here, and its
    // timer lets this zombie be.
    EndBlink();
    _blinkRunning = false;
    _blinkTimer = 0;
    for (const auto& ref : _arrRenderers) {
        engine::ShapeRenderer* r = ref.Get();
        if (!r) continue;
        engine::tween::KillTweensOf(r, true);
        engine::Ref<engine::ShapeRenderer> target = r;
        engine::Rgba clear = r->material.color;
        clear.a = 0;
        engine::tween::ColorTo([target, clear] { return target ? target->material.color : clear; },
                               [target](engine::Rgba c) {
                                   if (engine::ShapeRenderer* s = target.Get()) s->material.color = c;
                               },
                               clear, kCorpseFadeSeconds)
            .SetEase(engine::Ease::InQuad)
            .SetTarget(r);
    }
}

void Zombie::Destroy() {
    world().Destroy(gameObject());
}

}  // namespace Vornik
