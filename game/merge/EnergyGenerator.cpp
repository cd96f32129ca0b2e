/*
 * Switches a generator's badge between its charged and recharging looks. Generator calls HasEnergy
 * and Depleted as its charges change, Display and Hide as the item's status changes, and fills the
 * bar itself while it recharges.
 */
#include "game/merge/EnergyGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

namespace Vornik {

void EnergyGenerator::Fields(engine::FieldVisitor& v) {
    v("energy", energy);
    v("refill", refill);
    v("iIcon", iIcon);
    v("iFill", iFill);
}

void EnergyGenerator::Display() {
    gameObject()->SetActive(true);
}
void EnergyGenerator::Hide() {
    gameObject()->SetActive(false);
}

void EnergyGenerator::Depleted() {
    if (engine::GameObject* e = energy.Get()) {
        // The swell loops without end, so it is stopped before its object is switched off.
        engine::tween::KillTweensOf(e);
        e->SetActive(false);
    }
    if (engine::GameObject* r = refill.Get()) r->SetActive(true);
    if (engine::UiImage* f = iFill.Get()) f->fillAmount = 0;
}

void EnergyGenerator::HasEnergy() {
    if (engine::GameObject* r = refill.Get()) r->SetActive(false);
    engine::GameObject* e = energy.Get();
    if (!e) return;
    e->SetActive(true);
    // Without this a repeated call would stack a second endless swell on the first.
    engine::tween::KillTweensOf(e);
    // UI places by rect, not by transform position, so the bolt bobs with a little swell instead.
    e->SetLocalScale(engine::Vec3::One());
    engine::tween::PunchScale(e, {0.12f, 0.12f, 0}, 0.5f, 1, 1).SetLoops(-1);
}

}  // namespace Vornik
