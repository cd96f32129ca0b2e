#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/BigNumber.h"
#include "game/framework/Observer.h"
#include "game/framework/VnBehaviour.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace Vornik {

class Character;
class MenuGame;
class StatsManager;

// The player: the wallet, the fighting party (the hero and the chosen allies) and the combat numbers
// every fight reads. Registered as PLAYER.
//
// The wallet: the coins (a JSON record, "COINS"), the coins earned in all ("COINS_EARNED"), gems and
// disks. Every payment and every earning is written at once, the coins with it in the same commit, so
// after any crash the stored coins are what was earned minus what the store shows as bought. Coins
// from kills are the one exception: they stay in memory until the next write of the wallet (the next
// payment or earning, or the save signal), since a commit per kill would buy little.
class Player : public VnBehaviour {
public:
    static constexpr const char* COINS = "COINS";
    // The balance of old versions, as decimal text; carried into the coins once and removed.
    static constexpr const char* LEGACY_COIN = "Coin";
    // A "COINS" text that could not be read is kept here, so the next save cannot erase the only copy.
    static constexpr const char* COINS_UNREADABLE = "COINS_Unreadable";
    // Every coin ever added to the wallet since this record began (a JSON record like "COINS"), written
    // with the coins: the stored coins equal the coins held when it began, plus this, minus what the
    // stored upgrade levels cost.
    static constexpr const char* COINS_EARNED = "COINS_EARNED";
    static constexpr const char* GEMS = "Gems";
    static constexpr const char* DISKS = "Disks";
    static constexpr const char* REWARD_NB = "RewardNb";
    static constexpr const char* FIRST_START = "FirstStart";
    // + the index in `team`, from 0: the ally template's name.
    static constexpr const char* TEAM_MEMBER = "TeamMember";
    static constexpr const char* CHARACTERS_PATH = "Characters/";
    static constexpr const char* UPGRADE_LEVEL_SUFFIX = "Level";
    static constexpr int kFirstStartRewardsNb = 8;
    // Level of an upgrade row that has never been saved: every row starts at level 1.
    static constexpr int kUnsavedUpgradeLevel = 1;

    // Positions of the upgrade rows that the combat numbers read.
    static constexpr int kDamageRow = 0;
    static constexpr int kLifeRow = 1;
    static constexpr int kRegenRow = 2;
    static constexpr int kAttackSpeedRow = 3;
    static constexpr int kCriticalRow = 5;
    static constexpr int kSuperCriticalRow = 6;
    static constexpr int kHyperCriticalRow = 7;
    static constexpr int kCriticalDamageRow = 8;

    // The hero; made the main character when the player wakes.
    engine::Ref<Character> character;
    // Ally slots: 0 is drawn in front, 1 behind.
    std::vector<engine::Ref<engine::GameObject>> alliesPos;
    // Chosen ally templates, newest first; empty entries are allowed.
    std::vector<engine::TemplateRef> team;
    // Titles of the upgrade rows by position, for scenes without the HUD's rows; a row's level is
    // saved under title + "Level". An empty title means no row at that position.
    std::vector<std::string> upStatsTitles;

    // Derived by SetStats.
    float damages = 0;
    // Added to every character's maximum life.
    float lifePoints = 0;
    // Hero hit points regained per second.
    float regen = 0;
    float attackSpeed = 0;
    int rewardsNb = kFirstStartRewardsNb;
    // Percent chances; the super and hyper values are thresholds inside the critical roll.
    float criticalChances = 0.001f;
    float superCriticalChances = 0.001f;
    float hyperCriticalChances = 0.001f;
    // Percent added to critical damage.
    float criticalBonus = 0;
    // Temporary percentage bonuses set by boosts.
    Observer<float> bonusHP;
    Observer<float> bonusDMG;
    Observer<float> bonusCoins;

    int teamMax() const { return _teamMax; }
    void setTeamMax(int n) { _teamMax = n; }

    // --- wallet ---
    const BigNumber& Coins() const { return _coins; }
    bool CanBuyWithCoins(BigNumber price) const;
    // Spending more than is held leaves nothing, never a positive remainder. Written at once: open a
    // transaction around it and what it buys.
    void UseCoins(BigNumber coins);
    // Written at once unless `writeNow` is false (kills): then it goes with the next wallet write.
    void AddCoins(BigNumber coins, bool writeNow = true);
    const BigNumber& CoinsEarned() const { return _coinsEarned; }
    std::string GetCoinsFormated() const;
    int Gems() const;
    // False (and the missing-gems pop-up is due) when the gems held do not cover the price.
    bool CanBuyWithGems(int price);
    void AddGems(int gems);
    void UseGems(int gems);
    int Disks() const;
    bool CanBuyWithDisks(int price) const;
    void AddDisk(int disk);
    void UseDisk(int amount);

    // --- gem purchases ---
    // Every button that spends gems pays through here. A buyer (the button's component) that has
    // paid is busy, and never charged again while it is: until EndPurchase with `holdBusy` (a
    // summon's prizes take a second or two to come out, and taps meanwhile must not pay for
    // batches that cannot run), else for the rest of the frame. False when the buyer is busy or
    // the gems fall short (then the missing-gems pop-up is due, as with CanBuyWithGems).
    bool BuyWithGems(const engine::Component& buyer, int price, bool holdBusy = false);
    // Makes a buyer busy without a payment (a purchase an advert pays for); false if it already is.
    bool BeginPurchase(const engine::Component& buyer);
    void EndPurchase(const engine::Component& buyer);
    bool IsBuying(const engine::Component& buyer) const;

    // --- team and numbers ---
    // Recomputes the combat numbers from the upgrade levels, the hero's stats and the boosts, then
    // (after a short random delay) saves and rebuilds the allies.
    void SetStats();
    // Puts an ally template at the front of the team, replacing the one in the last place.
    void AddTeamMember(const engine::TemplateRef& newMember, bool start);
    void LoadTeam();
    void SaveTeam();
    // Rebuilds the allies in their slots from the team.
    void InitTeam();
    // The title of the upgrade row at that position: the HUD's row, or `upStatsTitles` when the HUD
    // has none; empty when there is no row there.
    std::string UpgradeTitle(int row) const;
    // The saved level of the upgrade row at that position; 0 when there is no row there.
    int UpgradeLevel(int row) const;
    // The level the stat of that row is computed from: the row's level plus the levels bought on
    // the challenges' disk-priced row of the same title.
    int StatLevel(int row) const;
    // Writes the coins and the coins earned in one commit (gems and disks are in the store already);
    // run by the data store's save signal and by every payment and earning.
    void Save();

    Character* hero() const;

    void Wake() override;
    void Start() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void LoadCoins();
    bool ReadLegacyCoins(BigNumber& out) const;
    void ScheduleSaveTeam();
    MenuGame* Hud() const;
    void RefreshCoins();
    void RefreshGems();
    void RefreshDisks();
    void SetClampedInt(const char* key, long long value);

    // Buyers busy with a purchase: held until EndPurchase, or only during the frame they paid in.
    struct Purchase {
        engine::ObjectId buyer;
        int64_t frame = 0;
        bool held = false;
    };
    Purchase* FindPurchase(const engine::Component& buyer);
    void MarkBusy(const engine::Component& buyer, bool held);

    BigNumber _coins;
    BigNumber _coinsEarned;
    std::vector<Purchase> _purchases;
    int _teamMax = 1;
    engine::RoutineHandle _pendingSaveTeam;

    float _damagesPerLevels = 0.5f;
    float _lifePointsPerLevels = 1;
    float _regenPerLevels = 0.05f;
    float _criticalChancesPerLevel = 0.03f;
    float _superCriticalChancesPerLevel = 0.03f;
    float _hyperCriticalChancesPerLevel = 0.03f;
    float _criticalBonusPerLevel = 0.125f;
    float _attackSpeedPerLevels = 0.005f;
};

}  // namespace Vornik
