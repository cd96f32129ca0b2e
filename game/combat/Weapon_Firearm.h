#pragma once
#include "engine/core/Ref.h"
#include "game/combat/Weapon.h"

namespace engine {
class GameObject;
}

namespace Vornik {

// A gun: every hit fires a muzzle flash, and the hero's shots shake the camera (a shotgun strongly).
class Weapon_Firearm : public Weapon {
public:
    enum class Shake { None, Light, Strong };

    // Carried for content; shots are not simulated as bullets.
    engine::TemplateRef _bullet;
    engine::TemplateRef _impactEffect;
    // Made at the muzzle under the map, so it stays where it was fired while the ground scrolls.
    engine::TemplateRef _vfxMuzzleFlash;
    engine::Ref<engine::GameObject> _muzzleSpawnPos;

    void OnInflictDamage(Character* character, Zombie* target) override;

    // The camera shake one shot of this family gives; allies' shots give none.
    static Shake ShakeFor(WeaponAnimType family, bool byHero);

    void Fields(engine::FieldVisitor& v) override;

private:
    void MuzzleFlash();
};

}  // namespace Vornik
