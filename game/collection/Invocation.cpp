/*
 * Sells a batch of random prizes for gems or a rewarded advert and brings them out one at a time.
 * Buy takes the payment and hands over to Summoned, which opens the reveal and makes the first
 * call to Rewards. That first call draws and credits the whole batch into _batch; the timed calls
 * after it take the remaining prizes from the queue and show them. A draw goes from a random
 * number to a tier, to a template in that tier's pool, and then through the button's filters,
 * which read facts cached per template. rewardsNb serves as both batch size and countdown, so
 * EndBatch has to restore it before the next purchase.
 */
#include "game/collection/Invocation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/collection/ItemReward.h"
#include "game/collection/SummonReveal.h"
#include "game/combat/Character.h"
#include "game/combat/Weapon.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/meta/Mission.h"
#include "game/progression/Player.h"
#include "game/services/AdsManager.h"
#include "game/services/Tr.h"
#include "game/services/VnManager.h"

#include <string>

namespace Vornik {

// Each threshold is named after the best tier available below it, so a tier unlocks at the
// threshold bearing the name of the tier beneath: Epic returns _rareIsMaxUntilLevel, 500 by
// default.
int Invocation::GetTierUnlockLevel(RarityTier rarity) {
    switch (rarity) {
        case RarityTier::Normal:
            return 0;
        case RarityTier::Rare:
            return _commonIsMaxUntilLevel;
        case RarityTier::Epic:
            return _rareIsMaxUntilLevel;
        case RarityTier::Legendary:
            return _epicIsMaxUntilLevel;
        case RarityTier::Nightmare:
            return _legendaryIsMaxUntilLevel;
        case RarityTier::NONE:
            break;
    }
    return -1;
}

// Relies on the four thresholds rising: the first one still above the level decides. Reaching a
// threshold counts as unlocked, so with the defaults level 9 gives Rare and level 10 gives Epic.
RarityTier Invocation::NextRarityTierToUnlock(int currentLevel) {
    if (currentLevel < _commonIsMaxUntilLevel) return RarityTier::Rare;
    if (currentLevel < _rareIsMaxUntilLevel) return RarityTier::Epic;
    if (currentLevel < _epicIsMaxUntilLevel) return RarityTier::Legendary;
    if (currentLevel < _legendaryIsMaxUntilLevel) return RarityTier::Nightmare;
    return RarityTier::NONE;
}

// The tests are nested so that a draw climbs one tier at a time and stops at the first one the
// level has not opened. With r = 960 at level 600 it passes Rare and Epic, fails Legendary's level
// of 1000 and stays Epic; at level 5 the same draw is Normal.
RarityTier Invocation::TierOfDraw(int r, int level) {
    RarityTier tier = RarityTier::Normal;
    if (r >= kRareFrom && level >= _commonIsMaxUntilLevel) {
        tier = RarityTier::Rare;
        if (r >= kEpicFrom && level >= _rareIsMaxUntilLevel) {
            tier = RarityTier::Epic;
            if (r >= kLegendaryFrom && level >= _epicIsMaxUntilLevel) {
                tier = RarityTier::Legendary;
                if (r >= kNightmareFrom && level >= _legendaryIsMaxUntilLevel) tier = RarityTier::Nightmare;
            }
        }
    }
    return tier;
}

void Invocation::Fields(engine::FieldVisitor& v) {
    v("summonerAnimator", summonerAnimator);
    v("info", info);
    v("gemPrice", gemPrice);
    v("rewardsNb", rewardsNb);
    v("isRewarded", isRewarded);
    v("bBuy", bBuy);
    v("tDiam", tDiam);
    v("title", title);
    v("coinsOnly", coinsOnly);
    v("gemOnly", gemOnly);
    v("weaponOnly", weaponOnly);
    v("allyOnly", allyOnly);
}

const char* Invocation::SummonCue(RarityTier tier) {
    switch (tier) {
        case RarityTier::Rare:
            return "summon.rare";
        case RarityTier::Epic:
            return "summon.epic";
        case RarityTier::Legendary:
            return "summon.legendary";
        case RarityTier::Nightmare:
            return "summon.nightmare";
        // Normal ends up here along with NONE, so the caller gets a usable cue name for every
        // tier.
        default:
            return "summon.normal";
    }
}

void Invocation::Start() {
    // Must be kept before any batch counts rewardsNb down: EndBatch restores the size from it and
    // Rewards works out each prize's slot with it.
    _rewardNbBase = rewardsNb;
    if (engine::Button* b = bBuy.Get()) b->onClick.AddListener(this, [this] { Buy(); });
    if (engine::Text* t = tDiam.Get()) t->SetText(std::to_string(gemPrice));
    if (engine::Text* t = title.Get()) t->SetText(TrRef(*this, info));
}

void Invocation::Update() {
    if (engine::Button* b = bBuy.Get()) {
        Toolbelt::VnManager* services = vnManager();
        Toolbelt::AdsManager* ads = services ? services->adsManager() : nullptr;
        const Player* p = player();
        // Locked too while a summon's prizes are being shown, so nothing is bought blind.
        const SummonReveal* r = Reveal();
        const bool busy = (p && p->IsBuying(*this)) || (r && r->busy());
        // An advert button also needs the advert service and its IsRewardBasedVideo. The gem price
        // is not checked here; a payment that fails is turned away in Buy.
        b->SetInteractable(!busy && (!isRewarded || (ads && ads->IsRewardBasedVideo())));
    }
}

// Reached on the timed call after the last prize, or straight from the first call when nothing
// could be drawn. EndPurchase closes the purchase Buy opened; without it the button would go on
// counting as busy.
void Invocation::EndBatch() {
    _summoning = false;
    _batch.clear();
    rewardsNb = _rewardNbBase;
    if (Player* p = player()) p->EndPurchase(*this);
}

void Invocation::DrawAndPayBatch() {
    const DataManager* d = dataManager();
    // Read once, so every prize of the batch is drawn against the same level.
    const int level = d ? d->GetLevel() : DataManager::DEFAULT_LEVEL;
    _batch.clear();
    DataManager::Transaction t(dataManager());
    for (int i = 0; i < rewardsNb; ++i) {
        const engine::TemplateRef reward = DrawAccepted(level);
        // A failed draw cuts the batch short, so _batch can hold fewer prizes than rewardsNb;
        // Rewards therefore also stops on an empty queue.
        if (reward.IsEmpty()) break;
        ItemReward::PayAtOnce(world(), reward);
        // _lastDrawTier still belongs to this reward, because DrawAccepted makes no further draw
        // after the one it keeps.
        _batch.push_back({reward, _lastDrawTier});
    }
}

SummonReveal* Invocation::Reveal() const {
    const Game* g = game();
    const MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    return hud ? hud->summonReveal.Get() : nullptr;
}

void Invocation::Summoned() {
    Cue("summon");
    if (Game* g = game()) g->EventSummon();
    // Begin has to come before Rewards: the first prize comes out inside that call and joins the
    // reveal only if the reveal is already busy.
    if (SummonReveal* r = Reveal(); r && rewardsNb > 0) r->Begin(rewardsNb);
    Rewards();
    if (engine::Animator* a = summonerAnimator.Get()) a->SetTrigger(BUY_TRIGGER);
}

void Invocation::Buy() {
    // One summon's prizes at a time: the next is bought once the player has seen these.
    if (const SummonReveal* r = Reveal(); r && r->busy()) return;
    Player* p = player();
    if (!p) return;
    // A batch still coming out keeps the button busy: no second payment, no second batch.
    if (p->IsBuying(*this)) return;
    if (isRewarded) {
        Toolbelt::VnManager* services = vnManager();
        Toolbelt::AdsManager* ads = services ? services->adsManager() : nullptr;
        if (!ads) {
            engine::Log::Warn("summon \"{}\": no advert service", gameObject()->name());
            return;
        }
        // The callback may run after this button is gone, so it holds a Ref and checks it. The
        // purchase is opened only once the advert is earned, and BeginPurchase can still refuse,
        // in which case nothing is drawn.
        engine::Ref<Invocation> self = this;
        ads->ShowRewarded([self](bool earned) {
            Invocation* i = self.Get();
            Player* payer = i ? i->player() : nullptr;
            if (i && earned && payer && payer->BeginPurchase(*i)) i->Summoned();
        });
        return;
    }
    // The gems and whatever the summon writes at once, in one commit.
    DataManager::Transaction t(dataManager());
    if (!p->BuyWithGems(*this, gemPrice, true)) return;
    Summoned();
}

engine::TemplateRef Invocation::RandomReward() {
    const DataManager* d = dataManager();
    const ResourcesManager* r = resourcesManager();
    if (!r) return {};
    const int level = d ? d->GetLevel() : DataManager::DEFAULT_LEVEL;
    const std::vector<engine::TemplateRef>* pools[] = {&r->itemRewardsCommun, &r->itemRewardsMedium,
                                                       &r->itemRewardsRare, &r->itemRewardsLegendary,
                                                       &r->itemRewardsNightmare};
    // Each call uses up to two random numbers, one for the tier and one for the place in its pool.
    // The tier is remembered even if its pool turns out empty.
    const RarityTier tier = TierOfDraw(world().random().Range(0, kTierDraw), level);
    _lastDrawTier = tier;
    // The tier's numeric value is the index, so the order of pools must match the order of
    // RarityTier. TierOfDraw never returns NONE, which has no pool here.
    const std::vector<engine::TemplateRef>& pool = *pools[static_cast<int>(tier)];
    if (pool.empty()) return {};
    return pool[static_cast<size_t>(world().random().Range(0, static_cast<int>(pool.size())))];
}

// Builds a template once per path to learn what it carries, then answers from the cache. A
// template that could not be built is cached too, with built false, so it is not tried again. The
// returned reference stays valid as the cache grows, since std::map does not move its entries.
const Invocation::Facts& Invocation::FactsOf(const engine::TemplateRef& reward) {
    auto found = _facts.find(reward.path);
    if (found != _facts.end()) return found->second;
    Facts f;
    // Built under an inactive holder, so nothing wakes: only the authored fields are read.
    engine::GameObject* holder = world().CreateObject("SummonFacts");
    holder->SetActive(false);
    engine::GameObject* o = engine::Templates::Instantiate(world(), reward, holder);
    if (const ItemReward* item = o ? o->GetComponent<ItemReward>() : nullptr) {
        f.built = true;
        f.coins = item->coins.value > 0;
        f.gems = item->gems;
        f.weapon = !item->Weapon.IsEmpty();
        f.character = !item->character.IsEmpty();
        if (f.weapon)
            if (engine::GameObject* w = engine::Templates::Instantiate(world(), item->Weapon, holder))
                if (const Weapon* weapon = w->GetComponent<Weapon>())
                    f.weaponLevelUnlock = weapon->levelUnlock;
        if (f.character)
            if (engine::GameObject* ch = engine::Templates::Instantiate(world(), item->character, holder))
                if (const Character* c = ch->GetComponent<Character>())
                    f.characterLevelUnlock = c->levelUnlock;
    } else if (o) {
        engine::Log::Error("reward template \"{}\" has no ItemReward component", reward.path);
    }
    // By now everything needed has been copied into f, so the trial objects can go with their
    // holder.
    world().Destroy(holder);
    return _facts.emplace(reward.path, f).first->second;
}

// The filters add up: a button with both weaponOnly and coinsOnly set takes only a template
// carrying both. The unlock level is inclusive, so a weapon with levelUnlock 20 is refused at
// level 19 and accepted at 20.
bool Invocation::Accepts(const engine::TemplateRef& reward, int level) {
    if (reward.IsEmpty()) return false;
    const Facts& f = FactsOf(reward);
    if (!f.built) return false;
    if (f.weapon && f.weaponLevelUnlock > level) return false;
    if (f.character && f.characterLevelUnlock > level) return false;
    if (coinsOnly && !f.coins) return false;
    if (weaponOnly && !f.weapon) return false;
    if (allyOnly && !f.character) return false;
    if (gemOnly && f.gems == 0) return false;
    return true;
}

void Invocation::Rewards() {
    Game* g = game();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    Mission* mission = hud ? hud->currentMission() : nullptr;
    // On the first call of a batch rewardsNb still has its full size, so a batch of 30 matches
    // here once; the next call already sees 29.
    if (g && mission && rewardsNb == kBuy30) {
        if (mission->buy30weapons && weaponOnly) {
            g->buy30weapons = true;
            mission->UpdateMission();
        }
        if (mission->buy30survivors && allyOnly) {
            g->buy30survivors = true;
            mission->UpdateMission();
        }
    }
    // _summoning is false only on a batch's first call. Drawing again on a timed call would credit
    // a second set of prizes.
    if (!_summoning) DrawAndPayBatch();
    if (rewardsNb <= 0 || _batch.empty()) {
        EndBatch();
        return;
    }
    // Copied rather than referenced, because pop_front destroys the queue's own entry.
    const Drawn drawn = _batch.front();
    _batch.pop_front();
    const engine::TemplateRef& reward = drawn.reward;
    engine::GameObject* parent = hud ? hud->rewardPos.Get() : nullptr;
    if (engine::GameObject* o =
            engine::Templates::Instantiate(world(), reward, parent ? parent : gameObject())) {
        ItemReward* item = o->GetComponent<ItemReward>();
        if (item) {
            item->summoned = true;
            // The prize was credited when the batch was drawn. Without this mark, its arrival or a
            // save would pay it a second time.
            item->MarkPaid();
        }
        // With a reveal on screen, each prize is heard as its card turns over instead.
        if (SummonReveal* r = Reveal(); r && item && r->busy())
            r->Add(*item, drawn.tier);
        else
            Cue(SummonCue(drawn.tier));
        // The index is taken before the countdown drops: with a base of 5, the first prize has 5 -
        // 5 = 0 and the last 5 - 1 = 4.
        if (auto* rect = o->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(
                RewardSlotOffset(_rewardNbBase - rewardsNb, kRewardsPerRow, kRewardSlots, kRewardSpacing));
    }
    // Counts down even when the picture could not be built, since that prize is already paid and
    // the batch must still reach its end.
    --rewardsNb;
    _summoning = true;
    // Timed on the HUD, which stays active: closing the summon screen mid-batch must not lose
    // rewards that were paid for.
    engine::Ref<Invocation> self = this;
    VnBehaviour* clock = hud ? static_cast<VnBehaviour*>(hud) : this;
    // If the button is destroyed mid-batch the chain simply stops; the remaining prizes lose their
    // pictures, not their payment.
    _next = clock->InvokeCallback(kRewardCadence, [self] {
        if (Invocation* i = self.Get()) i->Rewards();
    });
}

void Invocation::OnTextsChanged() {
    if (engine::Text* t = title.Get()) t->SetText(TrRef(*this, info));
}

engine::TemplateRef Invocation::DrawAccepted(int level) {
    engine::TemplateRef reward;
    int draws = 0;
    // An empty pool counts as a refused draw and is tried again, as another tier may come up. The
    // counter rises only on refusals, so the loop ends after at most 200 draws.
    do {
        reward = RandomReward();
    } while (!Accepts(reward, level) && ++draws < kMaxDraws);
    // The loop ends either on an accepted reward or at the limit, and this tells the two apart.
    // Asking again costs little because the facts are cached.
    if (Accepts(reward, level)) return reward;
    engine::Log::Error(
        "summon \"{}\": no reward in the pools passed this button's filters in {} draws at "
        "level {}; the rest of the batch is dropped",
        gameObject()->name(), kMaxDraws, level);
    return {};
}

}  // namespace Vornik
