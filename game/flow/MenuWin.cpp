#include "game/flow/MenuWin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/collection/AlliesList.h"
#include "game/collection/Invocation.h"
#include "game/collection/ItemReward.h"
#include "game/collection/WeaponsList.h"
#include "game/combat/Character.h"
#include "game/combat/Weapon.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/level/Map.h"
#include "game/meta/MenuChallenges.h"
#include "game/progression/Player.h"
#include "game/progression/StatType.h"
#include "game/progression/StatsManager.h"

#include <algorithm>
#include <vector>

namespace Vornik {

namespace {

// The win menu offers the shop only past this level.
constexpr int kShopOfferAboveLevel = 10;

bool TierOpen(RarityTier tier, int level) {
    return level >= Invocation::GetTierUnlockLevel(tier);
}

engine::TemplateRef Pick(engine::Random& random, const std::vector<engine::TemplateRef>& pool) {
    if (pool.empty()) return {};
    return pool[static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())))];
}

MenuChallenges* Challenges(const Game* g) {
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    return hud ? hud->menuChallenges.Get() : nullptr;
}

}  // namespace

void MenuWin::Fields(engine::FieldVisitor& v) {
    v("bNext", bNext);
    v("rewardsPos", rewardsPos);
}

void MenuWin::Wake() {
    AMenu::Wake();
    if (DataManager* d = dataManager()) d->onSave().AddListener(this, [this] { PayWaiting(); });
    gameObject()->SetActive(false);  // starts hidden
}

void MenuWin::Start() {
    if (engine::Button* b = bNext.Get())
        b->onClick.AddListener(this, [this] {
            AfterInterstitial([this] {
                // The button ends the menu as the delay would (door open, next-level button back in
                // loop mode), and only while the menu is up, so the return home happens once.
                if (gameObject()->activeInHierarchy()) EndMenuWin();
            });
        });
}

void MenuWin::OnEnable() {
    Game* g = game();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    if (hud) hud->ShowNextLevel(false);
    _shown = 0;

    ResourcesManager* r = resourcesManager();
    if (r && !r->forceMapChallenge.IsEmpty()) {
        // A won challenge: its level goes up and it pays disks instead of the level's rewards.
        Map* m = g ? g->map() : nullptr;
        if (DataManager* d = dataManager(); d && m) {
            const std::string key = "Level" + m->challengerKey;
            d->AddToInt(key, 1);
        }
        MenuChallenges* c = Challenges(g);
        if (c) c->UpdateButtons();
        r->forceMapChallenge = {};
        if (c) c->EnableChallenges(false);
        RewardsDisks(kChallengeDisks);
    } else {
        int base = 0;
        Player* p = player();
        if (Character* hero = p ? p->character.Get() : nullptr)
            if (StatsManager* stats = hero->statsManager())
                base = engine::SaturatingCast<int>(stats->ValueOr(StatType::RewardNbBase, 0));
        int n = engine::SaturatingAdd(base, p ? p->rewardsNb : 0);
        if (g && g->GameLoop()) n /= 3;
        Rewards(n);
    }

    if (g) ++g->NbOfGames;
    if (hud) {
        hud->CloseDoor(true);
        if (WeaponsList* w = hud->weaponList.Get()) w->CheckUnlockAllWeapons();
        if (AlliesList* a = hud->alliesList.Get()) a->CheckUnlockAllAllies();
    }
    InvokeCallback(kReturnDelay, [this] { EndMenuWin(); });
}

void MenuWin::OnDisable() {
    PayWaiting();
    DataManager* d = dataManager();
    OfferShopPopUp(0, d && d->GetLevel() > kShopOfferAboveLevel);
}

float MenuWin::RewardCadence(int amount) {
    if (amount <= 1) return kRewardCadence;
    return std::min(kRewardCadence, kRewardWindow / static_cast<float>(amount - 1));
}

void MenuWin::Rewards(int amount) {
    StartBatch(amount, false);
}

void MenuWin::RewardsDisks(int amount) {
    StartBatch(amount, true);
}

void MenuWin::StartBatch(int amount, bool disks) {
    // A batch started over one still coming out pays the rest of the old one first.
    PayWaiting();
    _left = std::max(amount, 0);
    _batchSize = _left;
    _disks = disks;
    _released = 0;
    _cadence = RewardCadence(_left);
    _batchStart = world().time.time;
    ReleaseDue();
}

void MenuWin::ReleaseDue() {
    _tick = {};
    // A tiny allowance, so a moment reached exactly is not put off to the next frame by rounding.
    constexpr double kSlack = 1e-6;
    const double elapsed = world().time.time - _batchStart;
    const int due = static_cast<int>(elapsed / _cadence + kSlack) + 1;
    while (_left > 0 && _released < due) {
        const engine::TemplateRef prize = NextPrize();
        if (prize.IsEmpty()) {
            _left = 0;
            return;
        }
        Show(prize);
        --_left;
        ++_released;
    }
    if (_left <= 0) return;
    const double wait = std::max(0.0, _released * static_cast<double>(_cadence) - elapsed);
    _tick = InvokeCallback(static_cast<float>(wait), [this] { ReleaseDue(); });
}

engine::TemplateRef MenuWin::NextPrize() {
    if (_disks) {
        ResourcesManager* r = resourcesManager();
        const engine::TemplateRef disk = r ? Pick(world().random(), r->disks) : engine::TemplateRef{};
        if (disk.IsEmpty())
            engine::Log::Error("win rewards: no disk reward templates; {} disk reward(s) not paid", _left);
        return disk;
    }
    DataManager* d = dataManager();
    const int level = d ? d->GetLevel() : DataManager::DEFAULT_LEVEL;
    // A refused draw is drawn again; pools that hold nothing acceptable for this level would make
    // that go on for ever, so the batch ends after kMaxRewardDraws refusals in a row.
    for (int draw = 0; draw < kMaxRewardDraws; ++draw) {
        const engine::TemplateRef reward = RandomReward();
        if (AcceptReward(reward, level)) return reward;
    }
    engine::Log::Error(
        "win rewards: no acceptable reward for level {} in {} draws; {} reward(s) not paid "
        "(check the reward pools)",
        level, kMaxRewardDraws, _left);
    return {};
}

void MenuWin::PayWaiting() {
    if (_left <= 0) return;
    if (_tick.IsValid()) StopRoutine(_tick);
    _tick = {};
    bool coins = false;
    while (_left > 0) {
        const engine::TemplateRef prize = NextPrize();
        if (prize.IsEmpty()) break;
        coins = ItemReward::PayAtOnce(world(), prize) || coins;
        --_left;
    }
    _left = 0;
    // Coins otherwise wait for the save signal; these were paid as the menu went, so they are kept
    // now (the player's own save may already have run in this signal).
    if (Player* p = player(); p && coins) p->Save();
}

engine::GameObject* MenuWin::Show(const engine::TemplateRef& reward) {
    engine::GameObject* parent = rewardsPos.Get();
    engine::GameObject* o = engine::Templates::Instantiate(world(), reward, parent ? parent : gameObject());
    if (!o) return nullptr;
    const bool dense = _batchSize > kRewardSlots;
    if (auto* rect = o->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(
            dense ? RewardSlotOffset(_shown, kDenseRewardsPerRow, kDenseRewardSlots, kDenseRewardSpacing)
                  : RewardSlotOffset(_shown, kRewardsPerRow, kRewardSlots, kRewardSpacing));
    if (dense) o->SetLocalScale({kDenseRewardScale, kDenseRewardScale, kDenseRewardScale});
    ++_shown;
    return o;
}

engine::TemplateRef MenuWin::RandomReward() {
    DataManager* d = dataManager();
    ResourcesManager* r = resourcesManager();
    if (!d || !r) return {};
    const std::vector<engine::TemplateRef>& commun = r->itemRewardsCommun;
    const int level = d->GetLevel();
    if (!d->GetBool(FIRST_WEAPON)) {
        d->SetBool(FIRST_WEAPON, true);
        ScheduleFinger(kFirstWeaponFinger);
        return commun.empty() ? engine::TemplateRef{} : commun[0];
    }
    if (level == kFirstAllyLevel && !d->GetBool(FIRST_ALLY)) {
        d->SetBool(FIRST_ALLY, true);
        ScheduleFinger(kFirstAllyFinger);
        return commun.size() < 2 ? engine::TemplateRef{} : commun[1];
    }
    const int c = world().random().Range(0, kTierDraw);
    if (c < kRareFrom || !TierOpen(RarityTier::Rare, level)) return Pick(world().random(), commun);
    if (c < kEpicFrom || !TierOpen(RarityTier::Epic, level))
        return Pick(world().random(), r->itemRewardsMedium);
    if (c < kLegendaryFrom || !TierOpen(RarityTier::Legendary, level))
        return Pick(world().random(), r->itemRewardsRare);
    if (c < kNightmareFrom || !TierOpen(RarityTier::Nightmare, level))
        return Pick(world().random(), r->itemRewardsLegendary);
    return Pick(world().random(), r->itemRewardsNightmare);
}

void MenuWin::ScheduleFinger(int index) {
    // On the Game component, so the pointer still comes after this menu has gone.
    Game* g = game();
    if (!g) return;
    engine::Ref<Game> ref = g;
    g->InvokeCallback(kFingerDelay, [ref, index] { MenuGame::ShowFinger(ref.Get(), index); });
}

bool MenuWin::AcceptReward(const engine::TemplateRef& reward, int level) {
    if (reward.IsEmpty()) return false;
    const RewardFacts& f = Facts(reward);
    if (!f.built) return false;
    if (!f.weapon.empty() && f.weaponLevelUnlock > level + 1) return false;
    if (!f.character.empty() && f.characterLevelUnlock > level + 1) return false;
    ResourcesManager* r = resourcesManager();
    const std::vector<engine::TemplateRef> none;
    const std::vector<engine::TemplateRef>& commun = r ? r->itemRewardsCommun : none;
    // The two levels of the tutorial: only the first weapon, then only the first ally.
    if (level == 2) {
        if (!f.character.empty()) return false;
        if (!f.weapon.empty() && (commun.empty() || f.weapon != Facts(commun[0]).weapon)) return false;
    }
    if (level == kFirstAllyLevel) {
        if (!f.weapon.empty()) return false;
        if (!f.character.empty() && (commun.size() < 2 || f.character != Facts(commun[1]).character))
            return false;
    }
    return true;
}

const MenuWin::RewardFacts& MenuWin::Facts(const engine::TemplateRef& reward) {
    auto found = _facts.find(reward.path);
    if (found != _facts.end()) return found->second;
    RewardFacts f;
    // Built under an inactive holder, so nothing wakes: only the authored fields are read.
    engine::GameObject* holder = world().CreateObject("RewardFacts");
    holder->SetActive(false);
    engine::GameObject* o = engine::Templates::Instantiate(world(), reward, holder);
    if (ItemReward* item = o ? o->GetComponent<ItemReward>() : nullptr) {
        f.built = true;
        f.weapon = item->Weapon.path;
        f.character = item->character.path;
        if (!item->Weapon.IsEmpty())
            if (engine::GameObject* w = engine::Templates::Instantiate(world(), item->Weapon, holder))
                if (Weapon* weapon = w->GetComponent<Weapon>()) f.weaponLevelUnlock = weapon->levelUnlock;
        if (!item->character.IsEmpty())
            if (engine::GameObject* ch = engine::Templates::Instantiate(world(), item->character, holder))
                if (Character* c = ch->GetComponent<Character>()) f.characterLevelUnlock = c->levelUnlock;
    } else if (o) {
        engine::Log::Error("reward template \"{}\" has no ItemReward component", reward.path);
    }
    world().Destroy(holder);
    return _facts.emplace(reward.path, f).first->second;
}

void MenuWin::EndMenuWin() {
    Game* g = game();
    // Play moves on: a won challenge's buttons, switched off while it paid out, take taps again.
    if (MenuChallenges* c = Challenges(g)) {
        c->EnableChallenges(true);
        c->UpdateButtons();
    }
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    if (hud) hud->CloseDoor(false);
    if (g) g->setState(Game::States::Home);
    if (hud && g && g->GameLoop()) hud->ShowNextLevel(true);
}

void MenuWin::Back() {
    if (engine::Button* b = bNext.Get()) b->Click();
}

}  // namespace Vornik
