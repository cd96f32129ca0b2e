/*
 * Shows the hero's maximum hit points, switches the tutorial pointer at each refresh and turns the
 * life gained by a purchase into healing.
 */
#include "game/progression/UpLifePoints.h"
#include "game/framework/BigNumberFormatter.h"

#include "engine/core/GameObject.h"
#include "game/combat/Character.h"
#include "game/progression/Player.h"

#include <fmt/format.h>

namespace Vornik {

void UpLifePoints::Fields(engine::FieldVisitor& v) {
    UpStats::Fields(v);
    v("finger", finger);
}

void UpLifePoints::Start() {
    UpdateInfo();
}

void UpLifePoints::Upgrade() {
    Player* p = player();
    // Read before the base Upgrade recomputes the stats: 100 before and 120 after heals 20.
    const float before = p ? p->lifePoints : 0;
    UpStats::Upgrade();
    UpdateInfo();
    if (p)
        if (Character* hero = p->hero()) hero->Heal(p->lifePoints - before);
}

void UpLifePoints::UpdateInfo() {
    // Without a damage row HudRowLevel gives 0, which keeps the pointer hidden.
    if (engine::GameObject* f = finger.Get())
        f->SetActive(Level() <= kTutorialMaxLevel && HudRowLevel(kDamagePosition) > kTutorialMaxLevel);
    const Player* p = player();
    if (const Character* hero = p ? p->hero() : nullptr)
        SetStatsText(BigNumberFormatter::FormatAmount(hero->hpMax()));
}

}  // namespace Vornik
