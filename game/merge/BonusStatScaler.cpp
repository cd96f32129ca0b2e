/*
 * Adds a fixed amount to one of the player's bonuses while its item is on the board and free. Init
 * covers both ways of becoming free: a later status change, caught by a listener, and an item that
 * is free already. The _added flag pairs each addition with one removal in OnDestroy.
 */
#include "game/merge/BonusStatScaler.h"

#include "game/merge/ActionUtils.h"
#include "game/merge/Item.h"
#include "game/merge/ItemSettings.h"
#include "game/progression/Player.h"

#include <algorithm>

namespace Vornik {

// An out-of-range stat is clamped to the nearest kind: 5 becomes Coins, −1 becomes Health.
BonusStatScaler::BonusStatScaler(const ActionSettings& s)
    : stat(static_cast<Stat>(std::clamp(s.stat, 0, 2))), value(s.value) {}

void BonusStatScaler::Init(Item* owner, const std::string& save) {
    Focus::Init(owner, save);
    _added = false;
    if (!owner) return;
    _listener = owner->onStatusChanged().AddListener(owner, [this](Item::Status s) {
        if (s == Item::Status::Mergable && !_added) {
            _added = true;
            Apply(1);
        }
    });
    // A merge result is already free when its new behaviour arrives.
    if (owner->status() == Item::Status::Mergable) {
        _added = true;
        Apply(1);
    }
}

void BonusStatScaler::OnDestroy() {
    Focus::OnDestroy();
    if (Item* owner = item()) owner->onStatusChanged().RemoveListener(_listener);
    _listener = 0;
    // While the application quits the bonus goes with everything else.
    if (ActionUtils::Instance() && _added) {
        _added = false;
        Apply(-1);
    }
}

// With value 10 and a bonus of 5, sign 1 gives 15 and sign −1 brings it back to 5. SetStats comes
// last so that it runs with the new bonus in place.
void BonusStatScaler::Apply(float sign) {
    Player* p = VnBehaviour::PLAYER.Get();
    if (!p) return;
    Observer<float>* bonus = stat == Stat::Health    ? &p->bonusHP
                             : stat == Stat::Damages ? &p->bonusDMG
                                                     : &p->bonusCoins;
    bonus->setValue(bonus->value() + sign * value);
    p->SetStats();
}

}  // namespace Vornik
