#pragma once
#include "game/collection/RarityTier.h"
#include "game/collection/UICard.h"
#include "game/framework/BigNumber.h"

namespace Vornik {

class Weapon;
class WeaponsList;

// The card of one weapon in the weapons panel. Selecting it equips the weapon on the hero and
// remembers it under "Weapon"; upgrading it pays coins by the weapon's rarity × its new level, at
// once and with the copies it spends (the card's coin shower to the counter is only a picture).
// The very first weapon upgrade also equips that weapon ("FirstEquip").
class UIWeapon : public UICard {
public:
    static constexpr const char* WEAPON = "Weapon";
    static constexpr const char* FIRST_EQUIP = "FirstEquip";
    static constexpr int kWeaponsTab = 1;
    // A cooldown below this counts as this in DamageRate, so an authored 0 cannot divide by zero.
    static constexpr float kMinCooldown = 0.1f;

    engine::TemplateRef weapon;
    std::string weaponInfo;
    std::string weaponStats;

    // Runs once, from the panel's start or the card's own first frame, whichever comes first.
    void RunStart();
    void Select();
    // The panel's lines about the weapon in hand: what it is and what it adds.
    void WriteInfo();
    void OnTextsChanged() override;
    void Unselect();
    // One copy won.
    void AddWeapon();
    void UpdateWeapon();
    void Upgrade();
    void AddCoinByWeaponRarity();
    // Coins per new level for a weapon of that rarity.
    static BigNumber CoinsByRarity(RarityTier rarity);
    RarityTier rarity();
    // Damage a second at the card's level against the Fist's, for choosing which weapon to equip.
    float DamageRate();
    // The weapon's statistics text, from the template's own numbers.
    std::string WeaponStatText();

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

    // The hero holds this card's weapon.
    bool HeroHasThisWeapon() const;

protected:
    void Resolve() override;

private:
    WeaponsList* List();

    engine::Ref<WeaponsList> _weaponsList;
    engine::Ref<Weapon> _prototype;
    bool _hasStartBeenExecuted = false;
};

}  // namespace Vornik
