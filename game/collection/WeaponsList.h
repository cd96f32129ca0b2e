#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// The weapons panel, which will hold one card per weapon. The cards are still to come: the calls
// below are the panel's entry points and do nothing yet.
class WeaponsList : public VnBehaviour {
public:
    // Lets every card re-check its level lock (after a won level).
    void CheckUnlockAllWeapons() {}
    // A weapon won as a reward: one more copy for the card of that weapon.
    void NewWeapon(const engine::TemplateRef& weapon) { (void)weapon; }
};

}  // namespace Vornik
