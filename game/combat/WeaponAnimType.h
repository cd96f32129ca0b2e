#pragma once
#include "engine/core/FieldVisitor.h"

#include <cstdint>
#include <iterator>

namespace Vornik {

// The attack animation family of a weapon; also the animator's "AttackType" integer.
enum class WeaponAnimType : int32_t {
    Fist = -1,
    Melee = 0,
    Shotgun = 1,
    Pistol = 2,
    Rifle = 3,
    MeleeHeavy = 4,
    Minigun = 5,
    Saber = 6,
    Stick = 7,
    Musket = 8,
};

// Names from Fist (−1) up: index = value + 1.
inline constexpr const char* kWeaponAnimTypeNames[] = {
    "Fist", "Melee", "Shotgun", "Pistol", "Rifle", "MeleeHeavy", "Minigun", "Saber", "Stick", "Musket"};

// Content writes the family by name ("Rifle"). Fist is −1, which the visitor's name table (indexed
// from 0) cannot hold, so the table is shifted by one; a number in content therefore counts from Fist
// = 0 and is best avoided.
inline void VisitWeaponAnimType(engine::FieldVisitor& v, const char* name, WeaponAnimType& type) {
    int shifted = static_cast<int>(type) + 1;
    v.Enum(name, shifted, kWeaponAnimTypeNames, static_cast<int>(std::size(kWeaponAnimTypeNames)));
    type = static_cast<WeaponAnimType>(shifted - 1);
}

}  // namespace Vornik
