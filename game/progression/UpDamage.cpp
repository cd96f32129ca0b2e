/*
 * Puts the player's damage in the row's stat text and checks at each refresh whether the tutorial
 * pointer has to go.
 */
#include "game/progression/UpDamage.h"
#include "game/framework/BigNumberFormatter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/meta/Mission.h"
#include "game/progression/Player.h"

#include <fmt/format.h>

namespace Vornik {

void UpDamage::Fields(engine::FieldVisitor& v) {
    UpStats::Fields(v);
    v("finger", finger);
}

void UpDamage::Start() {
    UpdateInfo();
}

// At level 4 the pointer stays, at level 5 it is destroyed. Resetting the reference leaves the
// per-frame calls from UpdateInfo nothing to destroy again.
void UpDamage::DropFinger() {
    if (Level() <= kTutorialMaxLevel) return;
    if (engine::GameObject* f = finger.Get()) world().Destroy(f);
    finger.Reset();
}

void UpDamage::Upgrade() {
    DropFinger();
    UpStats::Upgrade();
    if (MenuGame* hud = Hud())
        if (Mission* m = hud->currentMission()) m->UpdateMission();
    UpdateInfo();
}

void UpDamage::UpdateInfo() {
    if (const Player* p = player()) SetStatsText(BigNumberFormatter::FormatAmount(p->damages));
    DropFinger();
}

}  // namespace Vornik
