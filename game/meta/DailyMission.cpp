/*
 * Tracks one daily goal from its first event to its payment. Wake subscribes to the game event
 * that matches the goal, Count or Update raises _progress, and MissionComplete lights the collect
 * button once Target is reached. OnClick then leads to Reward, directly or through a rewarded
 * advert, and Reward pays, hides the object and saves the panel. An inactive object means a
 * collected mission unless _hiddenForLevel is set, which is why Serialize, Count and IsCollectable
 * read the active state. Restore puts back only progress and visibility; Start works out
 * completion from them.
 */
#include "game/meta/DailyMission.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/BigNumberFormatter.h"
#include "game/framework/DataManager.h"
#include "game/meta/ButtonDailyMissions.h"
#include "game/meta/MenuDailyMissions.h"
#include "game/progression/Player.h"
#include "game/services/AdsManager.h"
#include "game/services/Tr.h"
#include "game/services/VnManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vornik {

namespace {

// Fractions are cut, not rounded, and a negative time reads as zero: 65.9 gives 65 whole seconds,
// shown as "1:05".
std::string MinutesSeconds(double seconds) {
    const int s = static_cast<int>(std::max(0.0, seconds));
    return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
}

// Hours of play read in hours and minutes ("1h05"): the seconds of a long mission are noise, and
// "65:00/300:00" would not fit the row.
std::string HoursMinutes(double seconds) {
    // 3900 seconds make 65 whole minutes, then 65 / 60 and 65 % 60 give "1h05".
    const int m = static_cast<int>(std::max(0.0, seconds)) / 60;
    return std::to_string(m / 60) + "h" + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60);
}

// The target picks the format for both halves of the row, so 300 seconds of a 3600 goal read
// "0h05/1h00" and not a mix of the two styles.
std::string PlayTimeText(double seconds, double target) {
    return target >= 3600 ? HoursMinutes(seconds) : MinutesSeconds(seconds);
}

}  // namespace

// Progress and the collected state are absent here: they travel through Serialized, apart from the
// authored fields.
void DailyMission::Fields(engine::FieldVisitor& v) {
    v("missionText", missionText);
    v("textKey", textKey);
    v("playTime", playTime);
    v("isReward", isReward);
    // The two parts of the big number form a nested record, closed only if it was opened.
    if (v.BeginRecord("coinsR")) {
        v("value", coinsR.value);
        v("exponent", coinsR.exponent);
        v.EndRecord();
    }
    v("gemsReward", gemsReward);
    v("upgradesNb", upgradesNb);
    v("killNb", killNb);
    v("upgradesAlliesNb", upgradesAlliesNb);
    v("upgradesWeaponsNb", upgradesWeaponsNb);
    v("useBoosts", useBoosts);
    v("cardLevelsNb", cardLevelsNb);
    v("mergesNb", mergesNb);
    v("summonsNb", summonsNb);
    v("challengesNb", challengesNb);
    v("dealsNb", dealsNb);
    v("tMission", tMission);
    v("tReward", tReward);
    v("tProgress", tProgress);
    v("progressFill", progressFill);
    v("bValidate", bValidate);
    v("iReward", iReward);
    v("coin", coin);
    v("gem", gem);
    v("background", background);
    v("backgroundValidated", backgroundValidated);
    v("backgroundValidatedColor", backgroundValidatedColor);
}

// The first match wins, so a mission with upgradesNb 5 and killNb 20 counts upgrades alone.
// Everything that depends on the goal asks this method, which keeps the listener, the target and
// the display in agreement.
DailyMission::Goal DailyMission::GoalKind() const {
    if (isReward) return Goal::Advert;
    if (upgradesNb > 0) return Goal::Upgrades;
    if (upgradesAlliesNb > 0) return Goal::AllyUpgrades;
    if (upgradesWeaponsNb > 0) return Goal::WeaponUpgrades;
    if (killNb > 0) return Goal::Kills;
    if (useBoosts > 0) return Goal::Boosts;
    if (cardLevelsNb > 0) return Goal::CardLevels;
    if (mergesNb > 0) return Goal::Merges;
    if (summonsNb > 0) return Goal::Summons;
    if (challengesNb > 0) return Goal::Challenges;
    if (dealsNb > 0) return Goal::Deals;
    // Tested with >= where the counts use >, because a play time of 0 is a real goal (the gift).
    // The default of -1 falls through to None.
    if (playTime >= 0) return Goal::PlayTime;
    return Goal::None;
}

std::string DailyMission::ContentError() const {
    std::string out;
    if (missionText.empty()) out += "missionText: empty (it names the mission in the save)\n";
    // Each condition turns into 0 or 1, so the sum is the number of goals set. The conditions
    // mirror those of GoalKind: a new kind of goal has to be added in both places, and in Target.
    const int goals = int{isReward} + int{upgradesNb > 0} + int{upgradesAlliesNb > 0} +
                      int{upgradesWeaponsNb > 0} + int{killNb > 0} + int{useBoosts > 0} +
                      int{cardLevelsNb > 0} + int{mergesNb > 0} + int{summonsNb > 0} + int{challengesNb > 0} +
                      int{dealsNb > 0} + int{playTime >= 0};
    if (goals == 0) out += "no goal: set one of the targets, playTime or isReward\n";
    if (goals > 1) out += "more than one goal: only the first of them counts\n";
    if (upgradesNb < 0 || upgradesAlliesNb < 0 || upgradesWeaponsNb < 0 || killNb < 0 || useBoosts < 0 ||
        cardLevelsNb < 0 || mergesNb < 0 || summonsNb < 0 || challengesNb < 0 || dealsNb < 0)
        out += "a target is negative\n";
    // Either reward is enough. A gemsReward of -5 without coins reports this line and the next
    // one.
    if (coinsR.value <= 0 && gemsReward <= 0) out += "no reward: set coinsR or gemsReward\n";
    if (gemsReward < 0) out += "gemsReward: negative\n";
    return out;
}

// Returned as a double so that counts and seconds compare with _progress in the same way.
double DailyMission::Target() const {
    switch (GoalKind()) {
        case Goal::Upgrades:
            return upgradesNb;
        case Goal::AllyUpgrades:
            return upgradesAlliesNb;
        case Goal::WeaponUpgrades:
            return upgradesWeaponsNb;
        case Goal::Kills:
            return killNb;
        case Goal::Boosts:
            return useBoosts;
        case Goal::CardLevels:
            return cardLevelsNb;
        case Goal::Merges:
            return mergesNb;
        case Goal::Summons:
            return summonsNb;
        case Goal::Challenges:
            return challengesNb;
        case Goal::Deals:
            return dealsNb;
        case Goal::PlayTime:
            return playTime;
        // Zero also comes back for the gift, through its playTime. RefreshView takes any target of
        // 0 as "no progress to show".
        case Goal::Advert:
        case Goal::None:
            return 0;
    }
    return 0;
}

// An advert mission needs no completion, but a hidden one cannot be collected, whatever its goal.
bool DailyMission::IsCollectable() const {
    return gameObject()->activeSelf() && (_complete || isReward);
}

bool DailyMission::HiddenAtThisLevel() const {
    const DataManager* d = dataManager();
    // Without a data manager the level is unknown and the gift stays hidden, as at level 1.
    return playTime == 0 && (!d || d->GetLevel() <= 1);
}

BigNumber DailyMission::GetRewardAmount() const {
    if (coinsR.value <= 0) return BigNumber();
    const DataManager* d = dataManager();
    // A damaged level below 1 must not shrink the reward.
    const int level = std::max(1, d ? d->GetLevel() : DataManager::DEFAULT_LEVEL);
    // The exponent is level − 1, so level 1 pays the authored amount. With coinsR at 100, level 3
    // pays 100 × 1.15 × 1.15, about 132.
    return coinsR * BigPower(static_cast<double>(COIN_SCALING), static_cast<double>(level) - 1.0);
}

void DailyMission::Wake() {
    VnBehaviour::Wake();
    // Tells ResetMission that the authored look below has been captured and may be put back.
    _woken = true;
    // Taken before MissionComplete can replace the sprite and colour; a later capture would keep
    // the completed look as the authored one.
    if (engine::UiImage* b = background.Get()) {
        _authoredSprite = b->sprite;
        _authoredColor = b->color;
    }
    // Coins decide the icon when both rewards are set. An empty template leaves the icon as
    // authored.
    if (coinsR.value > 0) {
        if (engine::UiImage* i = iReward.Get(); i && !coin.IsEmpty()) i->sprite = coin;
    } else if (engine::UiImage* i = iReward.Get(); i && !gem.IsEmpty()) {
        i->sprite = gem;
    }
    UpdateRewards();
    if (engine::Text* t = tMission.Get()) t->SetText(TrRef(*this, textKey.empty() ? missionText : textKey));

    Game* g = game();
    if (!g) return;
    const auto count = [this] { Count(); };
    // One listener per goal, chosen once: changing the goal's fields after this point would not
    // move the subscription.
    switch (GoalKind()) {
        case Goal::Upgrades:
            g->OnUpgrade.AddListener(this, count);
            break;
        case Goal::AllyUpgrades:
            g->OnAllyUpgrade.AddListener(this, count);
            break;
        case Goal::WeaponUpgrades:
            g->OnWeaponUpgrade.AddListener(this, count);
            break;
        case Goal::Kills:
            g->Onkill.AddListener(this, count);
            break;
        case Goal::Boosts:
            g->OnBoost.AddListener(this, count);
            break;
        case Goal::CardLevels:
            // A card levelled is a card levelled, weapon or ally.
            g->OnWeaponUpgrade.AddListener(this, count);
            g->OnAllyUpgrade.AddListener(this, count);
            break;
        case Goal::Merges:
            g->OnMerge.AddListener(this, count);
            break;
        case Goal::Summons:
            g->OnSummon.AddListener(this, count);
            break;
        case Goal::Challenges:
            g->OnChallenge.AddListener(this, count);
            break;
        case Goal::Deals:
            g->OnDealBought.AddListener(this, count);
            break;
        // Play time advances in Update and an advert is handled by the click, so neither needs an
        // event.
        default:
            break;
    }
    RefreshView();
}

void DailyMission::Start() {
    if (engine::Button* b = bValidate.Get()) b->onClick.AddListener(this, [this] { OnClick(); });
    if (HiddenAtThisLevel()) {
        // Set along with the hiding, because Serialize would otherwise report the inactive gift as
        // collected.
        _hiddenForLevel = true;
        gameObject()->SetActive(false);
        return;
    }
    // Restored complete, or a goal of zero (the daily gift): done from the first frame.
    if (!_complete && GoalKind() != Goal::Advert && GoalKind() != Goal::None && _progress >= Target())
        MissionComplete();
    RefreshView();
}

void DailyMission::Update() {
    if (GoalKind() != Goal::PlayTime || _complete) return;
    // Game time: a boost makes the day's play go faster, an advert on screen stops it.
    const auto before = static_cast<int64_t>(_progress);
    // The view is rewritten only when the whole second changes: from 12.98 to 13.01 it is, from
    // 13.01 to 13.03 it is not.
    _progress += world().time.deltaTime;
    if (_progress >= Target()) {
        // Trims the overshoot of the last frame before completing, so a goal of 300 is stored as
        // 300 and not 300.016.
        _progress = Target();
        MissionComplete();
    }
    // The display shows whole seconds.
    if (static_cast<int64_t>(_progress) != before) RefreshView();
}

void DailyMission::Count() {
    // Only a mission on display for the day counts: a collected one waits for tomorrow.
    if (!gameObject()->activeSelf() || _complete) return;
    // One event adds one, whatever its size. Counting ends at the goal, since a complete mission
    // returns above.
    _progress += 1;
    if (_progress >= Target()) MissionComplete();
    RefreshView();
}

void DailyMission::MissionComplete() {
    // A caller that reveals a mission has to activate it first, as UpdateRewards does, or the
    // completion is dropped here.
    if (!gameObject()->activeSelf()) return;
    _complete = true;
    if (engine::Button* b = bValidate.Get()) b->SetInteractable(true);
    RefreshView();
    if (GoalKind() == Goal::Advert) return;
    if (engine::UiImage* b = background.Get()) {
        // Sprite and colour are applied independently, so a mission may author just one of them.
        // ResetMission undoes both.
        if (!backgroundValidated.IsEmpty()) b->sprite = backgroundValidated;
        if (backgroundValidatedColor.a > 0) b->color = backgroundValidatedColor;
    }
    // Every link to the HUD button may be absent; the mission is complete either way.
    if (Game* g = game())
        if (MenuGame* hud = g->menuGame.Get())
            if (ButtonDailyMissions* button = hud->dailyMission.Get()) button->Activate();
    // Of two missions finished one after the other, the later one ends up first.
    gameObject()->SetSiblingIndex(0);
}

void DailyMission::OnClick() {
    if (!IsCollectable()) return;
    if (GoalKind() != Goal::Advert) {
        Reward();
        return;
    }
    // Further clicks while an advert is pending do not ask for another one.
    if (_adPending) return;
    Toolbelt::VnManager* services = vnManager();
    Toolbelt::AdsManager* ads = services ? services->adsManager() : nullptr;
    if (!ads) {
        engine::Log::Warn("daily mission \"{}\": no advert service, nothing paid", missionText);
        return;
    }
    // Raised before the call: if the callback ran at once, setting the flag afterwards would leave
    // it stuck and block later clicks.
    _adPending = true;
    // The answer may come after this object is gone, so the callback holds a Ref and looks it up
    // again instead of keeping a raw pointer.
    engine::Ref<DailyMission> self = this;
    ads->ShowRewarded([self](bool earned) {
        DailyMission* m = self.Get();
        if (!m) return;
        m->_adPending = false;
        // An advert closed early pays nothing and can be asked for again. Reward repeats the
        // collectable check, as the mission may have been hidden in the meantime.
        if (earned) m->Reward();
    });
}

void DailyMission::Reward() {
    if (!IsCollectable()) return;
    // The payment and the mission's state reach the store in one commit: a collected mission must
    // not come back after a crash and pay a second time, nor be stored as collected with its coins lost.
    DataManager::Transaction t(dataManager());
    if (Player* p = player()) {
        // The two rewards are independent: a mission with both coins and gems pays both.
        if (coinsR.value > 0) p->AddCoins(GetRewardAmount());
        if (gemsReward > 0) p->AddGems(gemsReward);
    }
    // Has to come before SaveAll, because Serialize takes the inactive state as "collected".
    gameObject()->SetActive(false);
    SaveAll();
}

// Saving belongs to the panel, so the search climbs from the parent. A mission outside such a
// panel saves nothing.
void DailyMission::SaveAll() {
    if (engine::GameObject* parent = gameObject()->parent())
        if (MenuDailyMissions* menu = parent->GetComponentInParent<MenuDailyMissions>()) menu->OnSave();
}

void DailyMission::UpdateRewards() {
    // The gift held back at level 1 comes as soon as the level is won, not a day later.
    if (_hiddenForLevel && !HiddenAtThisLevel()) {
        // The flag is cleared and the object activated before MissionComplete, which ignores an
        // inactive mission. Clearing it also makes the reveal happen once.
        _hiddenForLevel = false;
        gameObject()->SetActive(true);
        if (!_complete) MissionComplete();
    }
    engine::Text* t = tReward.Get();
    if (!t) return;
    if (coinsR.value > 0)
        t->SetText(BigNumberFormatter::Format(GetRewardAmount()));
    else
        t->SetText(std::to_string(gemsReward));
}

DailyMission::Serialized DailyMission::Serialize() const {
    // Held back for the level is not collected: a later start at level 2 shows it.
    return {missionText, !gameObject()->activeSelf() && !_hiddenForLevel, _progress};
}

void DailyMission::Restore(const Serialized& saved) {
    // NaN needs its own test: it compares false with everything, so the range checks alone would
    // let it through.
    if (!std::isfinite(saved.progress) || saved.progress < 0) {
        engine::Log::Error("daily mission \"{}\": saved progress {} is not a count, starting from 0",
                           missionText, saved.progress);
        _progress = 0;
    } else if (saved.progress > Target() && Target() > 0) {
        // More than the goal counts as the goal: a huge edited value must not reach the integer
        // conversions of the display.
        engine::Log::Warn("daily mission \"{}\": saved progress {} is past its goal {}; read as the goal",
                          missionText, saved.progress, Target());
        _progress = Target();
    } else {
        _progress = saved.progress;
    }
    // Completion is not in the save. A stored progress of 10 for a goal of 10 is enough for Start
    // to work it out again.
    _complete = false;
    gameObject()->SetActive(!saved.done);
    // Completion (and its look) is applied on the first frame, once the mission has woken.
    RefreshView();
}

void DailyMission::ResetMission() {
    _progress = 0;
    _complete = false;
    _adPending = false;
    // Before Wake the stored look is still blank, and writing it would wipe the authored
    // background.
    if (_woken) {
        if (engine::UiImage* b = background.Get()) {
            b->sprite = _authoredSprite;
            b->color = _authoredColor;
        }
    }
    if (engine::Button* b = bValidate.Get()) b->SetInteractable(isReward);
    // Worked out afresh, since the level may have risen since the last reset, and kept so that a
    // held-back gift is not saved as collected.
    _hiddenForLevel = HiddenAtThisLevel();
    // A visible gift needs no completion here: its target is 0, so its next Update completes it.
    gameObject()->SetActive(!_hiddenForLevel);
    RefreshView();
}

void DailyMission::RefreshView() {
    if (engine::Button* b = bValidate.Get()) b->SetInteractable(_complete || isReward);
    const double target = Target();
    // Caps the display at the goal, so a count past it still reads as "10/10" and the bar stays at
    // full.
    const double shown = std::min(_progress, target);
    // An advert or the daily gift has no progress to show.
    const Goal goal = target > 0 ? GoalKind() : Goal::None;
    if (engine::Text* t = tProgress.Get()) {
        if (goal == Goal::None)
            t->SetText("");
        else if (goal == Goal::PlayTime)
            t->SetText(PlayTimeText(shown, target) + "/" + PlayTimeText(target, target));
        else
            t->SetText(std::to_string(static_cast<int>(shown)) + "/" +
                       std::to_string(static_cast<int>(target)));
    }
    // The bar is hidden only if it is not the mission's own object: a fill placed directly under
    // the mission would otherwise hide the whole row, and an inactive row counts as collected.
    if (engine::UiImage* f = progressFill.Get()) {
        // With nothing to show, the bar (the fill's parent) goes.
        if (engine::GameObject* bar = f->gameObject()->parent(); bar && bar != gameObject())
            bar->SetActive(goal != Goal::None);
        // The division runs only with a goal to show, which implies a target above 0. Three events
        // out of ten fill 0.3 of the bar.
        f->fillAmount = goal != Goal::None ? static_cast<float>(shown / target) : 0.0f;
    }
}

// Makes the same choices as Wake and UpdateRewards. The progress text is left alone, as it holds
// no translated words.
void DailyMission::OnTextsChanged() {
    if (engine::Text* t = tMission.Get()) t->SetText(TrRef(*this, textKey.empty() ? missionText : textKey));
    if (engine::Text* t = tReward.Get())
        t->SetText(coinsR.value > 0 ? BigNumberFormatter::Format(GetRewardAmount())
                                    : std::to_string(gemsReward));
}

}  // namespace Vornik
