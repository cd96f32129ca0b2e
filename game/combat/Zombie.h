#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene2d/Material.h"
#include "game/combat/EventZombie.h"
#include "game/framework/BigNumber.h"
#include "game/framework/VnBehaviour.h"

#include <string>
#include <vector>

namespace engine {
class ShapeRenderer;
}

namespace Vornik {

class ZombieAnimator;
class ZombieAttack;
class ZombieMovement;

// An enemy at a map step. Its hit points grow with the saved level when it starts; it walks in,
// strikes the hero, takes hits with the critical chain and pays coins when it dies.
class Zombie : public VnBehaviour {
public:
    // The template value is the level-1 base; scaled on the first frame.
    float hp = 10;
    engine::Ref<engine::GameObject> hpFill;
    bool activated = false;
    EventZombie OnZombieDie;
    // Coins at level 1, growing by `multiplicator` per level.
    BigNumber baseCoins{1, 0};
    double multiplicator = static_cast<double>(1.05f);
    // Set on challenge zombies: they scale by the challenge's saved level instead.
    std::string challengerKey;
    float hpPerLevel = 5;

    bool IsDead() const { return _isDead; }
    // Hit points after scaling: the life bar's 100 %.
    float hpBase() const { return _hpBase; }
    ZombieMovement* zombieMovement() const;
    ZombieAttack* zombieAttack() const;
    ZombieAnimator* zombieAnimator() const;

    void Activate() { activated = true; }
    void Destroy();
    // Coins seen leaving a kill for the coin counter.
    static constexpr int kKillCoins = 3;
    void FlyCoins();
    // Fades every renderer of the zombie to transparent.
    void FadeCorpse();
    void TakeDamages(float damageValue);

    // One roll against the player's chances (percent) decides the tier.
    struct Hit {
        float damage;      // shown on the pop-up
        float multiplier;  // 1 normal, 2 critical, 4 super, 8 hyper
        engine::Rgba color;
        int layerBoost;  // added to the pop-up's sorting order
        bool critical;
    };
    static Hit RollHit(float damageValue, float roll, float criticalChances, float superCriticalChances,
                       float hyperCriticalChances);
    // Hit points after the level scaling of an ordinary zombie (template hp, saved level, loop mode,
    // the game's per-hundred-levels growth p).
    static float ScaledHp(float hp, float hpPerLevel, int level, bool loop, float p);
    // Coins of a kill before bonuses: baseCoins × multiplicator^(level − 1).
    static BigNumber LevelCoins(const BigNumber& baseCoins, double multiplicator, int level);

    static constexpr float kRollMax = 100;
    // A hit shows the body white for this many seconds: long enough to be seen at 60 frames a
    // second, short enough to end before the next blow of a fast weapon.
    static constexpr float kBlinkSeconds = 0.12f;
    // A corpse lies still for this long after its fall, then fades out over the second figure, so the
    // dead never pile up over the fighters.
    static constexpr float kCorpseSeconds = 0.9f;
    static constexpr float kCorpseFadeSeconds = 0.5f;
    static constexpr float kGoldEffectHeight = 2.5f;
    static constexpr float kLifeBarTweenSeconds = 0.1f;

    void Wake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Dead();
    void SpawnPopUp(const Hit& hit);
    void Blink();
    // Puts back what the renderers wore before the blink.
    void EndBlink();
    void TweenLifeBar(float fill);

    float _hpBase = 0;
    bool _isDead = false;
    std::vector<engine::Ref<engine::ShapeRenderer>> _arrRenderers;
    // Starts the flash's timer, shared with every zombie whose flash starts before the tweens' next
    // step.
    void JoinBlinkTimer();

    // One timer for the whole body's blink, and what each renderer wore before it (a crowd splashed
    // by every blow would otherwise start a tween per body part per hit).
    bool _blinkRunning = false;
    uint64_t _blinkTimer = 0;  // the serial of the timer that ends it; 0: none
    std::vector<engine::Material> _blinkKept;
    std::vector<char> _blinking;
    engine::Ref<ZombieMovement> _zombieMovement;
    engine::Ref<ZombieAttack> _zombieAttack;
    engine::Ref<ZombieAnimator> _zombieAnimator;
    engine::TemplateRef _popUpDamageTaken;
    engine::TemplateRef _vfxGoldDirectional;
    // Shown briefly on a hit; a renderer already wearing it (by name) is mid-blink.
    engine::Material _blinkMat{"Blink", {1, 1, 1, 1}, {1, 1, 1, 1}, 1};
};

}  // namespace Vornik
