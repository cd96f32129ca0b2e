/*
 * Drives a fighter, the hero or an ally: life and its bar, the weapon in hand, the worn skin and
 * the two ends of a swing. Wake finds the sibling components and subscribes to the game's state;
 * Start fills the life, then dresses and arms the fighter. Damage flows through TakeDamages to
 * Dead, which loses the game, and a later Win or Home state restores full life through InitHP.
 * Weapons and skins both come from templates, but a weapon's instance stays in the hand while a
 * skin's copy is stripped of its sprites and modifiers and destroyed.
 */
#include "game/combat/Character.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/scene2d/Renderer2D.h"
#include "engine/scene2d/ShapeRenderer.h"
#include "game/collection/SkinInfos.h"
#include "game/combat/AnimType.h"
#include "game/combat/CharacterAnimator.h"
#include "game/combat/CharacterAttack.h"
#include "game/combat/DamageNumbers.h"
#include "game/combat/LifeBarFill.h"
#include "game/combat/PopUp_DamageTaken.h"
#include "game/combat/Weapon.h"
#include "game/flow/Cam.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/level/CharacterMovement.h"
#include "game/level/Map.h"
#include "game/level/MapChunk.h"
#include "game/progression/Player.h"
#include "game/progression/StatsManager.h"

#include <algorithm>

namespace Vornik {

namespace {
const engine::Vec3 kPopUpOffset{0, 0.2f, -0.2f};
constexpr engine::Rgba kHeroHitColor{1, 1, 1, 1};
}  // namespace

void Character::Fields(engine::FieldVisitor& v) {
    v("levelUnlock", levelUnlock);
    v("isMainCharacter", isMainCharacter);
    v("weaponDefault", weaponDefault);
    v("weaponPos", weaponPos);
    v("hpFill", hpFill);
    v.NamedEnum("rarity", rarity, kRarityTierNames);
    v("hp", hp);
    v("_hpBase", _hpBase);
    v("_popUpDamageTaken", _popUpDamageTaken);
    v("_showReferencesCharaParts", _showReferencesCharaParts);
    v("head", head);
    v("body", body);
    v("shoeL", shoeL);
    v("shoeR", shoeR);
    v("handL", handL);
    v("handBackL", handBackL);
    v("handThumbL", handThumbL);
    v("handR", handR);
    v("handBackR", handBackR);
    v("handThumbR", handThumbR);
}

void Character::Methods(engine::MethodVisitor& v) {
    v("StartAttack", [this] { StartAttack(); });
    v("EndAttack", [this] { EndAttack(); });
}

// The maximum follows the player's life points, so it can change while hp does not: a base of 100
// with 50 points gives 150. Callers therefore work out hp / hpMax() afresh each time they move the
// bar.
float Character::hpMax() const {
    Player* p = player();
    return _hpBase + (p ? p->lifePoints : 0);
}

CharacterAnimator* Character::characterAnimator() const {
    return _characterAnimator.Get();
}
CharacterMovement* Character::characterMovement() const {
    return _characterMovement.Get();
}
CharacterAttack* Character::characterAttack() const {
    return _characterAttack.Get();
}
StatsManager* Character::statsManager() const {
    return _statsManager.Get();
}
Weapon* Character::equippedWeapon() const {
    return _weapon.Get();
}

void Character::Wake() {
    VnBehaviour::Wake();
    engine::GameObject* o = gameObject();
    _characterAnimator = o->GetComponent<CharacterAnimator>();
    _characterMovement = o->GetComponent<CharacterMovement>();
    _characterAttack = o->GetComponent<CharacterAttack>();
    if (Game* g = game())
        _stateListener = g->onStateChange.AddListener(this, [this](Game::States s) { OnStateChange(s); });
    // Only the main character carries stats, and the component is added if the object lacks it.
    // For others statsManager() stays null, which EquipSkin_Modifiers allows for.
    if (isMainCharacter) {
        _statsManager = o->GetComponent<StatsManager>();
        if (!_statsManager) _statsManager = o->AddComponent<StatsManager>();
    }
}

void Character::OnDestroy() {
    // The listener captures this, so it must be gone before the object is.
    if (Game* g = game()) g->onStateChange.RemoveListener(_stateListener);
    VnBehaviour::OnDestroy();
}

void Character::Start() {
    InitHP();
    if (_currentState != CharacterState::Walk) SetCharacterState(CharacterState::Walk);
    if (CharacterAttack* a = characterAttack()) a->Init();
    if (isMainCharacter) {
        LoadSkin();
    } else if (engine::GameObject* fill = hpFill.Get()) {
        // Allies never show a life bar.
        if (engine::GameObject* bar = fill->parent()) bar->SetActive(false);
    }
    // LoadSkin can end in Player::SetStats, so the fraction is taken again after it.
    TweenLifeBar(hp / hpMax());
    // The default is for a fighter with nothing in hand: a weapon the player equipped on this
    // frame, before this start, stays.
    if (!weaponDefault.IsEmpty() && !_weapon) SetWeapon(weaponDefault);
    // Comes after the default weapon is in hand, so the weapon's renderers are put on the layer as
    // well.
    ApplySortingLayers();
}

// The ally's slot decides the layer: a parent in alliesPos[1] goes behind, one in alliesPos[0] in
// front. A fighter under any other parent, such as the hero, keeps the layers it was authored
// with.
void Character::ApplySortingLayers() {
    Player* p = player();
    engine::GameObject* parent = gameObject()->parent();
    if (!p || !parent) return;
    const char* layer = nullptr;
    if (p->alliesPos.size() > 1 && p->alliesPos[1].Get() == parent)
        layer = kAllyBehindLayer;
    else if (!p->alliesPos.empty() && p->alliesPos[0].Get() == parent)
        layer = kAllyFrontLayer;
    if (!layer) return;
    for (engine::Renderer2D* r : gameObject()->GetComponentsInChildren<engine::Renderer2D>(true))
        r->SetSortingLayerName(layer);
}

// Also revives: clearing _isDead lets TakeDamages work again, and the Reset animation replaces the
// death pose.
void Character::InitHP() {
    hp = hpMax();
    _isDead = false;
    if (CharacterAnimator* a = characterAnimator()) a->SetAnim(AnimType::Reset, true, 0);
    TweenLifeBar(hp / hpMax());
}

// Takes a fraction of full life, not points.
void Character::TweenLifeBar(float fill) {
    LifeBarFill::TweenTo(hpFill.Get(), fill, kLifeBarTweenSeconds);
}

void Character::UpdateLifeBar() {
    TweenLifeBar(hp / hpMax());
}

void Character::Update() {
    if (isMainCharacter) ApplyLifeRegen();
}

// Life grows by regen per second: 2 a second over a 0.02 second frame adds 0.04. The bar moves
// less often than the value; the flag stays down until the callback raises it after
// kRegenBarInterval, so a new tween is not started every frame.
void Character::ApplyLifeRegen() {
    Player* p = player();
    const float regen = p ? p->regen : 0;
    // The inner max keeps the upper bound from dropping below 0, since clamp is undefined when its
    // bounds are reversed.
    hp = std::clamp(hp + regen * world().time.deltaTime, 0.0f, std::max(0.0f, hpMax()));
    if (!canUpdateLifeBar_Regen) return;
    canUpdateLifeBar_Regen = false;
    TweenLifeBar(hp / hpMax());
    InvokeCallback(kRegenBarInterval, [this] { canUpdateLifeBar_Regen = true; });
}

// Anything above the maximum is lost: 90 healed by 20 with a maximum of 100 gives 100.
void Character::Heal(float amount) {
    hp = std::clamp(hp + amount, 0.0f, std::max(0.0f, hpMax()));
    TweenLifeBar(hp / hpMax());
}

// Reaching exactly 0 is death: 30 damage on 30 hp calls Dead. The hit animation and the lighter
// shake belong to blows that are survived, while the damage number appears for the fatal one too.
// A fighter already dead ignores further blows, so no more numbers appear.
void Character::TakeDamages(float damageValue) {
    if (_isDead) return;
    hp -= damageValue;
    if (hp <= 0) {
        Dead();
    } else {
        TweenLifeBar(hp / hpMax());
        if (Cam* c = cam()) c->CamShake(kHitShakeDuration, kHitShakeStrength);
        if (CharacterAnimator* a = characterAnimator()) a->SetAnim(AnimType::Hit, true, 0);
    }
    SpawnPopUp(damageValue);
}

void Character::Dead() {
    if (_isDead) return;
    // Raised before Lose, so that anything reacting to the loss finds the fighter already dead and
    // cannot start a second death.
    _isDead = true;
    TweenLifeBar(0);
    // Follows the tween call so that the bar reads empty at once.
    LifeBarFill::Set(hpFill.Get(), 0);
    if (Cam* c = cam()) c->CamShake(kDeathShakeDuration, kDeathShakeStrength);
    if (CharacterAnimator* a = characterAnimator()) a->SetAnim(AnimType::Die, true, 0);
    if (Game* g = game()) g->Lose();
}

// The number is a child of the present map chunk and not of the fighter. It needs both that chunk
// and the life bar's fill, which gives the position; if either is missing an error is logged and
// the damage itself still stands.
void Character::SpawnPopUp(float damageValue) {
    if (_popUpDamageTaken.IsEmpty()) return;
    Game* g = game();
    Map* map = g ? g->map() : nullptr;
    MapChunk* chunk = map ? map->presentMapChunk() : nullptr;
    if (!chunk) {
        engine::Log::Error("game.map.presentMapChunk is null");
        return;
    }
    engine::GameObject* fill = hpFill.Get();
    if (!fill) {
        engine::Log::Error("hpFill is null");
        return;
    }
    if (auto* popUp = world().Service<DamageNumbers>().Take(_popUpDamageTaken, *chunk->gameObject(),
                                                            fill->position() + kPopUpOffset))
        popUp->SetupPopUp(static_cast<float>(engine::SaturatingCast<int>(damageValue)), damageValue / hpMax(),
                          kHeroHitColor);
}

// Setting the state already held does not invoke OnSetState, so listeners hear real changes only.
// The new state is stored first, and a listener that asks for it gets the new one.
void Character::SetCharacterState(CharacterState newState) {
    if (newState == _currentState) return;
    _currentState = newState;
    OnSetState.Invoke(newState);
}

// Arms the fighter with the default on first need, for callers that come before Start. The result
// is still null if there is no default or it could not be built.
Weapon* Character::GetWeapon() {
    if (!_weapon && !weaponDefault.IsEmpty()) SetWeapon(weaponDefault);
    return _weapon.Get();
}

// An empty template leaves the present weapon in place. Past that check the old weapon goes first,
// so a template that fails to build, or has no Weapon component, leaves the hand empty.
// OnEquipWeapon is invoked only when the new weapon is in hand.
void Character::SetWeapon(const engine::TemplateRef& newWeapon) {
    if (newWeapon.IsEmpty()) {
        engine::Log::Warn("You tried to set a null Weapon");
        return;
    }
    if (Weapon* old = _weapon.Get()) world().Destroy(old->gameObject());
    _weapon.Reset();
    // Without a hand position the weapon hangs from the fighter itself.
    engine::GameObject* parent = weaponPos.Get() ? weaponPos.Get() : gameObject();
    engine::GameObject* o = engine::Templates::Instantiate(world(), newWeapon, parent);
    if (!o) return;
    // The instance gets one fixed name whatever the template, so its name cannot tell which weapon
    // it is; the cards use the stored name for that.
    o->SetName("Weapon");
    _weapon = o->GetComponent<Weapon>();
    if (!_weapon) {
        engine::Log::Error("weapon template \"{}\" has no Weapon component", newWeapon.path);
        world().Destroy(o);
        return;
    }
    // The animator is looked up when the callback runs, not now. Rebinding makes it find its
    // animated objects again, which is needed because the weapon's objects under the fighter have
    // just changed.
    InvokeCallback(kRebindDelay, [this] {
        if (CharacterAnimator* a = characterAnimator())
            if (engine::Animator* animator = a->GetAnimator()) animator->Rebind();
    });
    // TODO: put the weapon's sprites on the sorting layer of the character's first sprite once world
    // sprites have sorting layers.
    if (CharacterAnimator* a = characterAnimator()) a->SetAttackID(static_cast<int>(_weapon->animTypeID));
    OnEquipWeapon.Invoke();
}

// Stops the ground for the length of the swing; EndAttack starts it again.
void Character::StartAttack() {
    if (CharacterAnimator* a = characterAnimator()) a->SetAnim(AnimType::Attack, true, 0);
    if (Game* g = game())
        if (Map* m = g->map()) m->ChangeSpeed(0);
}

void Character::EndAttack() {
    if (CharacterAnimator* a = characterAnimator()) a->SetAnim(AnimType::Attack, false, 0);
    // The end of a swing is not the end of the fight: while the hero still has a zombie in reach
    // the movement component holds the ground still, and asking for speed here would set it rolling
    // for a frame after every blow.
    const Player* p = player();
    // It is the player's hero that is asked, not this fighter, so an ally finishing its swing does
    // not set the ground moving while the hero still fights.
    const Character* hero = p ? p->character.Get() : nullptr;
    if (hero && hero->state() == CharacterState::Fight) return;
    if (Game* g = game())
        if (Map* m = g->map()) m->ChangeSpeed(1);
}

// Order matters here: the modifiers are in place before SetStats works from them, and the copy's
// name is read before its holder is destroyed. A template without a Character returns early,
// leaving the look, the modifiers and the stored skin untouched.
void Character::EquipSkin(const engine::TemplateRef& skin) {
    // The skin is read from an unwoken copy kept under an inactive holder, then thrown away.
    engine::GameObject* holder = world().CreateObject("SkinPreview", gameObject());
    holder->SetActive(false);
    engine::GameObject* copy = engine::Templates::Instantiate(world(), skin, holder);
    Character* skinCharacter = copy ? copy->GetComponent<Character>() : nullptr;
    if (!skinCharacter) {
        engine::Log::Error("Cant find Character script in {}", skin.path);
        world().Destroy(holder);
        return;
    }
    EquipSkin_Visual(*skinCharacter);
    EquipSkin_Modifiers(*skinCharacter);
    if (Player* p = player()) p->SetStats();
    if (DataManager* d = dataManager()) d->SetEquippedSkin(engine::Templates::CleanName(copy->name()));
    world().Destroy(holder);
    OnEquipSkin.Invoke();
}

void Character::EquipSkin_Visual(Character& skin) {
    engine::ShapeRenderer* ownHead = head.Get();
    engine::ShapeRenderer* skinHead = skin.head.Get();
    if (ownHead && skinHead) {
        engine::GameObject* own = ownHead->gameObject();
        for (size_t i = 0; i < own->childCount(); ++i) world().Destroy(own->child(i));
        // The skin's head pieces move over: its copy is discarded anyway, and they keep their local
        // position and rotation.
        std::vector<engine::GameObject*> pieces;
        // Collected into a list first, because moving a piece to another parent shortens the child
        // list being walked and would skip pieces.
        for (size_t i = 0; i < skinHead->gameObject()->childCount(); ++i)
            pieces.push_back(skinHead->gameObject()->child(i));
        for (engine::GameObject* piece : pieces) piece->SetParent(own, false);
    }
    // The fighter keeps its own renderers and takes over the sprites, so the animated hierarchy
    // stays as it is. A part missing on either side is skipped and keeps its former look.
    const std::pair<engine::Ref<engine::ShapeRenderer>*, engine::Ref<engine::ShapeRenderer>*> parts[] = {
        {&head, &skin.head},
        {&body, &skin.body},
        {&shoeL, &skin.shoeL},
        {&shoeR, &skin.shoeR},
        {&handL, &skin.handL},
        {&handBackL, &skin.handBackL},
        {&handThumbL, &skin.handThumbL},
        {&handR, &skin.handR},
        {&handBackR, &skin.handBackR},
        {&handThumbR, &skin.handThumbR}};
    for (const auto& [own, from] : parts)
        if (engine::ShapeRenderer* to = own->Get())
            if (engine::ShapeRenderer* source = from->Get()) to->CopySprite(*source);
}

void Character::EquipSkin_Modifiers(Character& skin) {
    StatsManager* stats = statsManager();
    // Clearing first keeps skins from stacking: without it, wearing a +10 skin twice would leave
    // +20. It removes all the modifiers in the stats manager, whatever added them.
    if (stats) stats->ClearAllModifiers();
    const SkinInfos* infos = skin.gameObject()->GetComponent<SkinInfos>();
    if (!infos) {
        _skinModifiers.clear();
        engine::Log::Error("skinInfos is null D':");
        return;
    }
    // Copied out because the skin object is destroyed at the end of EquipSkin. The list is kept
    // even for a fighter without stats.
    _skinModifiers = infos->listModifiers;
    if (!stats) return;
    for (const Modifier& mod : _skinModifiers) {
        stats->AddModifier(mod);
        const Stat* stat = stats->GetStat(mod.statTypeModified);
        engine::Log::Info("{}(Value tt : {})", mod.GetModText(), stat ? stat->value() : 0.0f);
    }
}

// With no name stored the fighter keeps its authored look. A name that matches no listed skin is
// logged and has the same result.
void Character::LoadSkin() {
    DataManager* d = dataManager();
    const std::string name = d ? d->GetSkinNameSaved() : std::string();
    if (name.empty()) return;
    // Only a listed skin is worn: the stored name is never turned into a path of its own.
    ResourcesManager* r = resourcesManager();
    const engine::TemplateRef skin = r ? r->GetSkinTemplate(name) : engine::TemplateRef{};
    if (skin.IsEmpty()) {
        engine::Log::Error("Cant find any skin with skinNameID : {}", name);
        return;
    }
    EquipSkin(skin);
}

// Win and Home both put the fighter back to full life, walking, with its attack initialised again.
// Other states pass by, so a fighter that died stays dead through Lose until one of these two
// arrives.
void Character::OnStateChange(Game::States newState) {
    if (newState != Game::States::Win && newState != Game::States::Home) return;
    InitHP();
    SetCharacterState(CharacterState::Walk);
    if (CharacterAttack* a = characterAttack()) a->Init();
}

}  // namespace Vornik
