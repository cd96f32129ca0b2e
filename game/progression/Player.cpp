/*
 * Holds the player's wallet, upgrade levels, derived stats and team of allies, and moves them
 * between memory and the data store. Coins live in memory and are written by Save, while gems and
 * disks are read from the store at each use and changed through SetClampedInt, which saves the
 * coins in the same transaction. Wake loads the coins; Start loads the team, computes the stats
 * and places the allies. Later changes to stats or team schedule one delayed SaveTeam, which
 * writes the names and rebuilds the allies. Gem purchases are guarded by a list of busy buyers.
 */
#include "game/progression/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/collection/AlliesList.h"
#include "game/collection/WeaponsList.h"
#include "game/combat/Character.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/BigNumberFormatter.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/meta/MenuChallenges.h"
#include "game/meta/NoGemPopup.h"
#include "game/progression/StatsManager.h"
#include "game/progression/UpStats.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

namespace Vornik {

namespace {

// Hero damage per hit before any upgrade.
constexpr float kBaseDamage = 2;
// Percent points of critical chance everyone has.
constexpr float kBaseCriticalChance = 0.01f;
constexpr float kPercent = 100;
// SetStats and AddTeamMember save the team after a random delay up to this (seconds), so that a burst
// of changes in one frame does not rebuild the allies in that same frame.
constexpr float kSaveTeamMaxDelay = 0.1f;
// A saved team entry shorter than this ends the team.
constexpr size_t kMinTeamNameLength = 3;
// Digits a double carries exactly enough for a coin balance's mantissa.
constexpr size_t kLegacyMantissaDigits = 15;

// Looks at the mantissa alone; the exponent is not tested.
bool IsFinite(const BigNumber& n) {
    return std::isfinite(n.value);
}

}  // namespace

void Player::Fields(engine::FieldVisitor& v) {
    v("character", character);
    v("alliesPos", alliesPos);
    v("team", team);
    v("teamMax", _teamMax);
    v("upStatsTitles", upStatsTitles);
    v("_damagesPerLevels", _damagesPerLevels);
    v("_lifePointsPerLevels", _lifePointsPerLevels);
    v("_regenPerLevels", _regenPerLevels);
    v("_criticalChancesPerLevel", _criticalChancesPerLevel);
    v("_superCriticalChancesPerLevel", _superCriticalChancesPerLevel);
    v("_hyperCriticalChancesPerLevel", _hyperCriticalChancesPerLevel);
    v("_criticalBonusPerLevel", _criticalBonusPerLevel);
    v("_attackSpeedPerLevels", _attackSpeedPerLevels);
}

Character* Player::hero() const {
    return character.Get();
}

void Player::Wake() {
    VnBehaviour::Wake();
    setPlayer(this);
    if (DataManager* data = dataManager())
        data->onSave().AddListener(this, [this] { Save(); });
    else
        engine::Log::Error("Player: no data manager awake; coins will not be saved");
    LoadCoins();
    if (Character* c = hero()) c->isMainCharacter = true;
}

void Player::OnDisable() {
    // Deactivation drops the pending save with the other routines; the next change schedules anew.
    _pendingSaveTeam = {};
}

// The team is loaded before SetStats schedules a save, since SaveTeam writes the list as it stands
// by then. InitTeam places the allies at once instead of leaving the slots empty until that
// delayed save.
void Player::Start() {
    if (DataManager* data = dataManager()) {
        if (!data->GetBool(FIRST_START)) {
            // The reward count first, so an interrupted first start is simply run again.
            data->SetInt(REWARD_NB, kFirstStartRewardsNb);
            data->SetBool(FIRST_START, true);
        }
        rewardsNb = data->GetIntInRange(REWARD_NB, 0, 0, INT32_MAX);
    }
    LoadTeam();
    SetStats();
    InitTeam();
    // The weapon roster equips the saved weapon ("Weapon") on the hero before its panel is ever
    // shown; with none saved the hero keeps its default weapon.
    if (MenuGame* hud = Hud())
        if (WeaponsList* roster = hud->weaponList.Get()) roster->StartRoutine();
}

// --- coins ---

void Player::LoadCoins() {
    // The balance is built in a local and reaches _coins at the end, after any legacy balance has
    // been added. Without a data manager the coins keep their initial value.
    DataManager* data = dataManager();
    if (!data) return;
    BigNumber loaded;
    const std::string text = data->GetString(COINS);
    if (!text.empty()) {
        if (!FromJson(text, loaded)) {
            engine::Log::Error(
                "the saved \"{}\" record cannot be read ({}); coins read as 0 and the text is kept "
                "under \"{}\"",
                COINS, text, COINS_UNREADABLE);
            // The copy is needed because the next Save overwrites the main record with the new
            // balance.
            data->SetString(COINS_UNREADABLE, text);
            loaded = BigNumber();
        }
    }
    const std::string earnedText = data->GetString(COINS_EARNED);
    // An empty record leaves the total as it is. An unreadable one is reset explicitly, in case
    // the failed parse has left something in it.
    if (!earnedText.empty() && !FromJson(earnedText, _coinsEarned)) {
        engine::Log::Error("the saved \"{}\" record cannot be read ({}); counting again from 0", COINS_EARNED,
                           earnedText);
        _coinsEarned = BigNumber();
    }
    if (data->HasKey(LEGACY_COIN)) {
        BigNumber legacy;
        if (ReadLegacyCoins(legacy)) {
            // The old key goes in the same commit as the coins it became, so it is carried over once.
            DataManager::Transaction t(data);
            // Added to the current balance rather than replacing it, so coins already saved under
            // the new key are kept.
            loaded = loaded + legacy;
            data->SetString(COINS, ToJson(loaded));
            data->DeleteKey(LEGACY_COIN);
        } else {
            engine::Log::Error("the saved \"{}\" balance \"{}\" is not a whole number; it is left as it is",
                               LEGACY_COIN, data->GetString(LEGACY_COIN));
        }
    }
    _coins = loaded;
}

// Reads an optionally signed whole number with spaces around it. Returns false, leaving `out`
// untouched, when anything else is found; a negative or all-zero balance is valid and gives zero.
// The caller must have checked that there is a data manager, which is used here without a test.
bool Player::ReadLegacyCoins(BigNumber& out) const {
    std::string text = dataManager()->GetString(LEGACY_COIN);
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    // For a text of zeros only, the search finds nothing and the min makes the erase take the
    // whole text, which the next test reads as zero.
    text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
    if (negative || text.empty()) {
        out = BigNumber();
        return true;
    }
    // The leading digits as the mantissa, the rest as a power of ten split into its thousands and
    // the one or two digits left over.
    const size_t kept = std::min(text.size(), kLegacyMantissaDigits);
    // For a 20-digit balance 15 digits are kept and 5 dropped: 5 % 3 is 2, so the mantissa is
    // multiplied by 100 and Scaled gets the remaining exponent, 3. Dropped digits are cut, not
    // rounded.
    const int64_t dropped = static_cast<int64_t>(text.size() - kept);
    const double mantissa =
        std::stod(text.substr(0, kept)) * std::pow(10.0, static_cast<double>(dropped % 3));
    out = BigNumber::Scaled(BigNumber::Normalize(mantissa), dropped - dropped % 3);
    return true;
}

// A balance that is not finite stops the whole save, the earned total included, so the last good
// record survives. An earned total that is not finite is merely left out, and the coins are still
// written.
void Player::Save() {
    DataManager* data = dataManager();
    if (!data) return;
    if (!IsFinite(_coins)) {
        engine::Log::Error("coins are not a finite number; the saved \"{}\" is left as it was", COINS);
        return;
    }
    DataManager::Transaction t(data);
    data->SetString(COINS, ToJson(_coins));
    if (IsFinite(_coinsEarned)) data->SetString(COINS_EARNED, ToJson(_coinsEarned));
}

bool Player::CanBuyWithCoins(BigNumber price) const {
    return price <= _coins;
}

// Does not refuse an amount above the balance but empties it, so callers that sell something must
// ask CanBuyWithCoins first.
void Player::UseCoins(BigNumber coins) {
    if (!IsFinite(coins)) {
        engine::Log::Error("UseCoins: the amount is not a finite number; ignored");
        return;
    }
    // Subtracting more than is held would give the size of the debt, not zero.
    _coins = _coins < coins ? BigNumber() : _coins - coins;
    Save();
    RefreshCoins();
}

// With `writeNow` false the gain stays in memory until something else calls Save, such as a gem or
// disk change or the data manager's save signal. The earned total grows here and is not lowered by
// UseCoins.
void Player::AddCoins(BigNumber coins, bool writeNow) {
    if (!IsFinite(coins)) {
        engine::Log::Error("AddCoins: the amount is not a finite number; ignored");
        return;
    }
    _coins = _coins + coins;
    _coinsEarned = _coinsEarned + coins;
    if (writeNow) Save();
    RefreshCoins();
}

std::string Player::GetCoinsFormated() const {
    return BigNumberFormatter::Format(_coins);
}

// --- gems and disks ---

void Player::SetClampedInt(const char* key, long long value) {
    DataManager* data = dataManager();
    if (!data) return;
    // The coins go with every gem and disk change, so a commit never shows one part of the wallet
    // ahead of the rest.
    DataManager::Transaction t(data);
    // The value comes in as a long long so that a sum past the int range reaches the clamp intact:
    // 2147483600 gems plus 100 are stored as 2147483647, and 30 minus 50 as 0.
    data->SetInt(key, static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)));
    Save();
}

int Player::Gems() const {
    const DataManager* data = dataManager();
    return data ? data->GetIntInRange(GEMS, 0, 0, INT32_MAX) : 0;
}

// More than a query: a refusal also opens the missing-gems pop-up. It is given the shortfall as a
// negative number, so 3 gems against a price of 5 pass -2. Ask only when the player really tries
// to buy.
bool Player::CanBuyWithGems(int price) {
    const long long left = static_cast<long long>(Gems()) - price;
    if (left >= 0) return true;
    if (MenuGame* hud = Hud())
        if (NoGemPopup* popup = hud->noGemPopup.Get())
            popup->Init(static_cast<int>(std::max<long long>(left, INT_MIN)));
    return false;
}

void Player::AddGems(int gems) {
    SetClampedInt(GEMS, static_cast<long long>(Gems()) + gems);
    RefreshGems();
}

void Player::UseGems(int gems) {
    SetClampedInt(GEMS, static_cast<long long>(Gems()) - gems);
    RefreshGems();
}

int Player::Disks() const {
    const DataManager* data = dataManager();
    return data ? data->GetIntInRange(DISKS, 0, 0, INT32_MAX) : 0;
}

// Unlike its gem counterpart this has no side effect, so it can be called freely to refresh a
// button.
bool Player::CanBuyWithDisks(int price) const {
    return Disks() >= price;
}

void Player::AddDisk(int disk) {
    SetClampedInt(DISKS, static_cast<long long>(Disks()) + disk);
    RefreshDisks();
}

void Player::UseDisk(int amount) {
    SetClampedInt(DISKS, static_cast<long long>(Disks()) - amount);
    RefreshDisks();
}

// The pointer returned is good only until the list next changes, as both the clean-up here and the
// insertion in MarkBusy can move its entries.
Player::Purchase* Player::FindPurchase(const engine::Component& buyer) {
    // Buyers that are gone free their place on the way.
    std::erase_if(_purchases, [](const Purchase& p) { return !engine::Object::Resolve(p.buyer); });
    for (Purchase& p : _purchases)
        if (p.buyer == buyer.Id()) return &p;
    return nullptr;
}

// A purchase that is not held still blocks its buyer for the rest of the frame it was marked in,
// so two clicks in one frame pay once. From the next frame the buyer is free again.
bool Player::IsBuying(const engine::Component& buyer) const {
    for (const Purchase& p : _purchases)
        if (p.buyer == buyer.Id()) return p.held || p.frame == world().time.frameCount;
    return false;
}

void Player::MarkBusy(const engine::Component& buyer, bool held) {
    Purchase* p = FindPurchase(buyer);
    if (!p) p = &_purchases.emplace_back(Purchase{buyer.Id()});
    p->frame = world().time.frameCount;
    p->held = held;
}

// The busy test comes first, so a repeated click does not raise the missing-gems pop-up. The buyer
// is marked before the gems go, so whatever the gem refresh sets off already finds it busy. With
// `holdBusy` it stays so until EndPurchase.
bool Player::BuyWithGems(const engine::Component& buyer, int price, bool holdBusy) {
    if (IsBuying(buyer) || !CanBuyWithGems(price)) return false;
    MarkBusy(buyer, holdBusy);
    UseGems(price);
    return true;
}

// Reserves the buyer without charging anything. Each success needs a matching EndPurchase, or the
// buyer stays busy for as long as it exists.
bool Player::BeginPurchase(const engine::Component& buyer) {
    if (IsBuying(buyer)) return false;
    MarkBusy(buyer, true);
    return true;
}

void Player::EndPurchase(const engine::Component& buyer) {
    // The frame number is left alone, so a purchase begun and ended in the same frame still blocks
    // until the next one.
    if (Purchase* p = FindPurchase(buyer)) p->held = false;
}

// Null without a game or a HUD; the callers then skip their display work and the wallet still
// changes.
MenuGame* Player::Hud() const {
    const Game* g = game();
    return g ? g->menuGame.Get() : nullptr;
}

void Player::RefreshCoins() {
    if (MenuGame* hud = Hud()) hud->UpdateCoins();
}

void Player::RefreshGems() {
    if (MenuGame* hud = Hud()) hud->UpdateGems();
}

void Player::RefreshDisks() {
    if (MenuGame* hud = Hud())
        if (MenuChallenges* challenges = hud->menuChallenges.Get()) challenges->UpdateDisks();
}

// --- numbers ---

std::string Player::UpgradeTitle(int row) const {
    if (row < 0) return {};
    // The HUD's rows when it has them; the authored titles otherwise (scenes without a HUD).
    if (const MenuGame* hud = Hud(); hud && !hud->upStats.empty()) {
        // Once the HUD has rows they alone decide: a row past their end has no title, even if the
        // authored list is longer.
        if (row >= static_cast<int>(hud->upStats.size())) return {};
        const UpStats* up = hud->upStats[row].Get();
        return up ? up->title : std::string();
    }
    return row < static_cast<int>(upStatsTitles.size()) ? upStatsTitles[row] : std::string();
}

// The title is part of the save key, so changing a row's title makes its saved level unreachable.
// A row without a title counts as level 0.
int Player::UpgradeLevel(int row) const {
    const std::string title = UpgradeTitle(row);
    if (title.empty()) return 0;
    const DataManager* data = dataManager();
    return data ? data->GetIntInRange(title + UPGRADE_LEVEL_SUFFIX, kUnsavedUpgradeLevel, 0, INT32_MAX)
                : kUnsavedUpgradeLevel;
}

int Player::StatLevel(int row) const {
    const int level = UpgradeLevel(row);
    const std::string title = UpgradeTitle(row);
    const DataManager* data = dataManager();
    if (title.empty() || !data) return level;
    const long long disk = data->GetInt(title + UpStats::DISK_LEVEL_SUFFIX, UpStats::kFirstLevel);
    // Disk levels count from kFirstLevel: an upgrade level of 7 with a disk level two above the
    // first gives 9. A disk level below the first takes nothing away, and the sum is made in long
    // long so it cannot overflow before the cap.
    const long long sum = static_cast<long long>(level) + std::max<long long>(0, disk - UpStats::kFirstLevel);
    return static_cast<int>(std::min<long long>(sum, INT_MAX));
}

// Computes every stat afresh from levels, bonuses and the hero's StatsManager, adding nothing to
// earlier results, so it can be repeated after each change. Without a StatsManager the multipliers
// count as 1 and the critical base as 0.
void Player::SetStats() {
    const Character* c = hero();
    const StatsManager* stats = c ? c->gameObject()->GetComponent<StatsManager>() : nullptr;
    const auto stat = [stats](StatType type, float fallback) {
        return stats ? stats->ValueOr(type, fallback) : fallback;
    };
    const auto level = [this](int row) { return static_cast<float>(StatLevel(row)); };

    // With 1 damage per level, level 3, a 20 percent bonus and a multiplier of 1.5: 2 + 3 is 5,
    // the bonus makes it 6 and the multiplier 9.
    const float a = kBaseDamage + _damagesPerLevels * level(kDamageRow);
    damages = stat(StatType::AttackDamageMultiplier, 1) * (a + a * bonusDMG.value() / kPercent);

    // One base starts all three chances, so raising it lifts the super and hyper chances too.
    const float crit = stat(StatType::GlobalCritBase, 0) + kBaseCriticalChance;
    criticalChances = crit + _criticalChancesPerLevel * level(kCriticalRow);
    superCriticalChances = crit + _superCriticalChancesPerLevel * level(kSuperCriticalRow);
    hyperCriticalChances = crit + _hyperCriticalChancesPerLevel * level(kHyperCriticalRow);
    criticalBonus = _criticalBonusPerLevel * level(kCriticalDamageRow);

    // Life has no fixed base as damage has: at level 0 it is 0 whatever the bonus.
    const float b = _lifePointsPerLevels * level(kLifeRow);
    lifePoints = stat(StatType::LifeMultiplier, 1) * (b + b * bonusHP.value() / kPercent);
    regen = stat(StatType::LifeRegenMultiplier, 1) * _regenPerLevels * level(kRegenRow);
    attackSpeed = stat(StatType::AttackSpeedMultiplier, 1) * _attackSpeedPerLevels * level(kAttackSpeedRow);

    // Running the save also ends in InitTeam, so the allies are created anew after each change of
    // stats.
    ScheduleSaveTeam();
}

// --- team ---

void Player::ScheduleSaveTeam() {
    // One pending save covers any number of changes: it reads the team when it runs.
    if (_pendingSaveTeam.IsValid()) return;
    _pendingSaveTeam = InvokeCallback(world().random().Range(0.0f, kSaveTeamMaxDelay), [this] {
        // Cleared before the save runs, so a change made during it can schedule another.
        _pendingSaveTeam = {};
        SaveTeam();
    });
}

// The first name that is too short ends the reading, while a member whose template is not found is
// skipped and those after it move up. The saved members go in front of whatever the team already
// holds.
void Player::LoadTeam() {
    DataManager* data = dataManager();
    if (!data) return;
    std::vector<engine::TemplateRef> loaded;
    for (int a = 0; a < _teamMax; ++a) {
        const std::string name = data->GetString(TEAM_MEMBER + std::to_string(a));
        if (name.size() < kMinTeamNameLength) break;
        const std::string path = CHARACTERS_PATH + name;
        ResourcesManager* resources = resourcesManager();
        engine::TemplateRef t = resources ? resources->Load(path) : engine::TemplateRef{path};
        if (t.IsEmpty()) {
            engine::Log::Warn("team member \"{}\" has no template {}; left out", name, path);
            continue;
        }
        loaded.push_back(t);
    }
    // Saved index 0 is the newest, and stays first.
    team.insert(team.begin(), loaded.begin(), loaded.end());
}

// The new member takes the first place and pushes the others back. With three places, A, B, C plus
// D becomes D, A, B, and the roster is told to unselect C unless `start` is set.
void Player::AddTeamMember(const engine::TemplateRef& newMember, bool start) {
    if (_teamMax < 1) {
        engine::Log::Warn("AddTeamMember: the team has no ally place");
        return;
    }
    const size_t last = static_cast<size_t>(_teamMax - 1);
    // Pads with empty entries, so that the last place can be read below.
    if (team.size() <= last) team.resize(last + 1);
    if (!team[last].IsEmpty()) {
        if (!start)
            if (MenuGame* hud = Hud())
                if (AlliesList* roster = hud->alliesList.Get()) roster->UnselectOldAlly(team[last]);
        team.erase(team.begin() + static_cast<std::ptrdiff_t>(last));
    }
    team.insert(team.begin(), newMember);
    // An empty last place was not removed above: drop what now stands past the team's places, so
    // the list keeps one entry per place instead of growing with every choice.
    if (team.size() > static_cast<size_t>(_teamMax)) team.resize(static_cast<size_t>(_teamMax));
    ScheduleSaveTeam();
}

void Player::SaveTeam() {
    if (DataManager* data = dataManager())
        for (size_t i = 0; i < team.size(); ++i)
            if (!team[i].IsEmpty()) data->SetString(TEAM_MEMBER + std::to_string(i), team[i].ObjectName());
    InitTeam();
}

// Clears the slots, then fills them in team order. `n` counts the members placed, not list
// positions, so empty entries leave no gap: A, empty, B stand in slots 0 and 1. The first missing
// slot ends the placing.
void Player::InitTeam() {
    for (auto& slot : alliesPos)
        if (engine::GameObject* s = slot.Get())
            for (size_t i = 0; i < s->childCount(); ++i) world().Destroy(s->child(i));
    size_t n = 0;
    for (const auto& member : team) {
        if (member.IsEmpty()) continue;
        engine::GameObject* slot = n < alliesPos.size() ? alliesPos[n].Get() : nullptr;
        if (!slot) {
            engine::Log::Warn("no ally slot {} for {}; left out", n, member.path);
            break;
        }
        engine::Templates::Instantiate(world(), member, slot);
        ++n;
    }
}

}  // namespace Vornik
