#pragma once
#include "engine/core/Event.h"
#include "game/merge/IAction.h"

namespace Vornik {

struct ActionSettings;
class Player;

// A board piece that raises one of the player's bonus percentages from the moment it is free
// (Mergable) until it leaves the board. The percentages are the player's bonusHP, bonusDMG and
// bonusCoins; whatever shows them (a bonus display) listens to those.
class BonusStatScaler : public Focus {
public:
    enum class Stat { Health = 0, Damages = 1, Coins = 2 };

    explicit BonusStatScaler(const ActionSettings& settings);

    Stat stat = Stat::Health;
    float value = 0;
    bool added() const { return _added; }

    void Init(Item* owner, const std::string& save) override;
    void OnDestroy() override;

private:
    void Apply(float sign);

    bool _added = false;
    engine::ListenerId _listener = 0;
};

}  // namespace Vornik
