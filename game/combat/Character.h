#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/collection/RarityTier.h"
#include "game/combat/CharacterState.h"
#include "game/flow/Game.h"
#include "game/framework/VnBehaviour.h"
#include "game/progression/Modifier.h"

#include <string>
#include <vector>

namespace engine {
class ShapeRenderer;
}

namespace Vornik {

class CharacterAnimator;
class CharacterAttack;
class CharacterMovement;
class StatsManager;
class Weapon;

// A fighter on the player's side: the hero (isMainCharacter, Player.character) or an ally. It owns
// the hit points and life bar, the walk/fight state, the equipped weapon and, for the hero, the
// skin. Only the hero is ever hit; its death loses the run.
class Character : public VnBehaviour {
public:
    // Level from which an ally can be won or bought.
    int levelUnlock = -1;
    bool isMainCharacter = false;
    // Equipped at start; allies fight with it and their damage reads its multipliers.
    engine::TemplateRef weaponDefault;
    engine::Ref<engine::GameObject> weaponPos;
    // The life bar's fill (0..1): an Image's fill amount, or the object's x scale.
    engine::Ref<engine::GameObject> hpFill;
    RarityTier rarity = RarityTier::Normal;
    EventCharacterState OnSetState;
    engine::Event<> OnEquipWeapon;
    engine::Event<> OnEquipSkin;
    float hp = 10;
    // Regeneration refreshes the bar at most once per kRegenBarInterval.
    bool canUpdateLifeBar_Regen = true;

    // The body parts a skin re-dresses, in this order.
    engine::Ref<engine::ShapeRenderer> head, body, shoeL, shoeR, handL, handBackL, handThumbL, handR,
        handBackR, handThumbR;

    // Own base hit points plus the player's life bonus (the same bonus for every character).
    float hpMax() const;
    bool isDead() const { return _isDead; }
    CharacterAnimator* characterAnimator() const;
    CharacterMovement* characterMovement() const;
    CharacterAttack* characterAttack() const;
    StatsManager* statsManager() const;
    float hpBase() const { return _hpBase; }

    CharacterState state() const { return _currentState; }
    // Raises OnSetState when the state changes.
    void SetCharacterState(CharacterState newState);
    void setState(CharacterState newState) { SetCharacterState(newState); }
    // Equips the default weapon first when none is equipped and there is one.
    Weapon* GetWeapon();
    Weapon* weapon() { return GetWeapon(); }
    // The equipped weapon without equipping anything.
    Weapon* equippedWeapon() const;
    void SetWeapon(const engine::TemplateRef& newWeapon);

    void TakeDamages(float damageValue);
    void Heal(float amount);
    void UpdateLifeBar();
    // Animation-event hooks.
    void StartAttack();
    void EndAttack();

    void EquipSkin(const engine::TemplateRef& skin);
    virtual void EquipSkin_Visual(Character& skinCharacter);
    virtual void EquipSkin_Modifiers(Character& skinCharacter);
    virtual void LoadSkin();
    virtual void OnStateChange(Game::States newState);

    static constexpr float kLifeBarTweenSeconds = 0.1f;
    static constexpr float kRegenBarInterval = 0.1f;
    static constexpr float kRebindDelay = 0.1f;
    // Hit: camera shake (duration, strength); death: a stronger one.
    static constexpr float kHitShakeDuration = 0.1f, kHitShakeStrength = 0.025f;
    static constexpr float kDeathShakeDuration = 0.2f, kDeathShakeStrength = 0.2f;
    // Sorting layers of the ally places behind and in front.
    static constexpr const char* kAllyBehindLayer = "AllyBehind";
    static constexpr const char* kAllyFrontLayer = "AllyFront";

    void Wake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

protected:
    engine::Ref<Weapon> _weapon;

private:
    void InitHP();
    void Dead();
    void ApplyLifeRegen();
    void SpawnPopUp(float damageValue);
    void TweenLifeBar(float fill);
    void ApplySortingLayers();

    engine::Ref<CharacterAnimator> _characterAnimator;
    engine::Ref<CharacterMovement> _characterMovement;
    engine::Ref<CharacterAttack> _characterAttack;
    engine::Ref<StatsManager> _statsManager;
    float _hpBase = 10;
    engine::TemplateRef _popUpDamageTaken;
    bool _showReferencesCharaParts = false;
    bool _isDead = false;
    CharacterState _currentState = CharacterState::Walk;
    engine::ListenerId _stateListener = 0;
    // The worn skin's modifiers, copied: the stats hold pointers to them, and the skin copy they
    // were read from is thrown away.
    std::vector<Modifier> _skinModifiers;
};

}  // namespace Vornik
