/*
 * Gives a firearm its visible and felt effects on each hit: a flash instantiated at the muzzle,
 * then a camera shake chosen from the weapon's family and from who fired. No damage is worked out
 * here; the hook only adds effects around it.
 */
#include "game/combat/Weapon_Firearm.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/combat/Character.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"
#include "game/level/Map.h"

namespace Vornik {

void Weapon_Firearm::Fields(engine::FieldVisitor& v) {
    Weapon::Fields(v);
    v("_bullet", _bullet);
    v("_impactEffect", _impactEffect);
    v("_vfxMuzzleFlash", _vfxMuzzleFlash);
    v("_muzzleSpawnPos", _muzzleSpawnPos);
}

Weapon_Firearm::Shake Weapon_Firearm::ShakeFor(WeaponAnimType family, bool byHero) {
    if (!byHero) return Shake::None;
    return family == WeaponAnimType::Shotgun ? Shake::Strong : Shake::Light;
}

void Weapon_Firearm::MuzzleFlash() {
    engine::GameObject* muzzle = _muzzleSpawnPos.Get();
    if (!muzzle || _vfxMuzzleFlash.IsEmpty()) return;
    Game* g = game();
    Map* map = g ? g->map() : nullptr;
    engine::GameObject* flash =
        engine::Templates::Instantiate(world(), _vfxMuzzleFlash, map ? map->gameObject() : nullptr);
    // Position and angle are set after creation, because the flash hangs under the map and not
    // under the muzzle.
    if (!flash) return;
    flash->SetPosition(muzzle->position());
    engine::Vec3 angles = flash->localEulerAngles();
    const float parentAngle = flash->parent() ? flash->parent()->worldRotationZ() : 0.0f;
    // The muzzle's angle is in world space but the flash takes a local one, so the parent's
    // rotation is subtracted: muzzle 90, map 30, local 60.
    angles.z = muzzle->worldRotationZ() - parentAngle;
    flash->SetLocalEulerAngles(angles);
}

void Weapon_Firearm::OnInflictDamage(Character* character, Zombie* target) {
    (void)target;
    // Comes before the camera check, so allies' shots and scenes without a camera still flash.
    MuzzleFlash();
    const bool byHero = character && character->isMainCharacter;
    Cam* camera = cam();
    if (!camera) return;
    switch (ShakeFor(animTypeID, byHero)) {
        case Shake::Strong:
            camera->CamShakeStrong();
            break;
        case Shake::Light:
            camera->CamShakeLight();
            break;
        case Shake::None:
            break;
    }
}

}  // namespace Vornik
