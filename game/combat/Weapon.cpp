/*
 * Works out how hard a weapon hits and what its card says about it. The saved level is looked up
 * under a key built from the object's name, then the rarity's growth factor is raised to that
 * level and multiplied into the template's damage. The stat text runs through the same
 * calculation, so shown and applied growth cannot drift apart. The name has to be taken on waking,
 * before the object is renamed.
 */
#include "game/combat/Weapon.h"

#include "engine/core/GameObject.h"
#include "game/framework/BigNumber.h"
#include "game/framework/DataManager.h"
#include "game/services/Tr.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

namespace Vornik {

namespace {

constexpr const char* kLevelSuffix = "Level";
constexpr float kPercent = 100.0f;

// Growth per level, indexed by rarity tier.
constexpr float kGrowthByRarity[] = {1.1f, 1.2f, 1.4f, 1.6f, 1.8f};

}  // namespace

void Weapon::Fields(engine::FieldVisitor& v) {
    v("levelUnlock", levelUnlock);
    v.NamedEnum("rarity", rarity, kRarityTierNames);
    VisitWeaponAnimType(v, "animTypeID", animTypeID);
    v("cooldown", cooldown);
    v("damageMultiplier", damageMultiplier);
    v("attackRange", attackRange);
    v("balanceMultiplier", balanceMultiplier);
    v("hitCue", hitCue);
}

std::string_view Weapon::HitCue() const {
    if (!hitCue.empty()) return hitCue;
    switch (animTypeID) {
        case WeaponAnimType::Shotgun:
        case WeaponAnimType::Pistol:
        case WeaponAnimType::Rifle:
        case WeaponAnimType::Minigun:
        case WeaponAnimType::Musket:
            return "hit.shot";
        default:
            return "hit.blunt";
    }
}

void Weapon::Wake() {
    VnBehaviour::Wake();
    _levelName = gameObject()->name();
}

float Weapon::GrowthBase(RarityTier rarity) {
    const int i = static_cast<int>(rarity);
    return i >= 0 && i < static_cast<int>(std::size(kGrowthByRarity)) ? kGrowthByRarity[i] : 0.0f;
}

float Weapon::DamageMultiplierAt(float multiplier, RarityTier rarity, int level) {
    const float g = GrowthBase(rarity);
    // Zero marks a rarity outside the table. Without this exit, pow(0, level) would wipe out the
    // damage from level 1 up. With growth 1.2, a multiplier of 2 at level 2 gives 2 × 1.44 = 2.88.
    if (g == 0.0f) return multiplier;
    return SaturatedFloat(static_cast<double>(multiplier) *
                          std::pow(static_cast<double>(g), static_cast<double>(level)));
}

std::string Weapon::LevelKey(std::string_view name) {
    // "Rifle(Clone)" and "Rifle" both give "RifleLevel", so copies share one level. A space before
    // the bracket stays in the key.
    const size_t p = name.find('(');
    return std::string(p == std::string_view::npos ? name : name.substr(0, p)) + kLevelSuffix;
}

float Weapon::GetDamageMultiplier() const {
    const DataManager* data = dataManager();
    const std::string& name = _levelName.empty() ? gameObject()->name() : _levelName;
    // Without a data manager the level is 0, and growth^0 leaves the template's multiplier as it
    // is.
    const int level = data ? data->GetIntInRange(LevelKey(name), 0, 0, INT32_MAX) : 0;
    return DamageMultiplierAt(damageMultiplier, rarity, level);
}

std::string Weapon::GetWeaponStat() const {
    // Adding 0.0f turns a rounded −0 into plain 0, which would otherwise print as "-0".
    const float percent = std::round(GetDamageMultiplier() * balanceMultiplier * kPercent) + 0.0f;
    return Tr(*this, "weapon.bonus", {fmt::format("{:.0f}", percent)});
}

void Weapon::OnInflictDamage(Character* character, Zombie* target) {
    (void)character;
    (void)target;
}

}  // namespace Vornik
