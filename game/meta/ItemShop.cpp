/*
 * Fills one shop slot with a reward from a level-based pool and sells it for gems. SetReward
 * restores a saved entry or draws a new one; for a locked slot without a saved entry it leaves the
 * offer empty and sets _drawWhenOpen, so that Update draws once the level is reached. All these
 * paths end in CreateItem, which rebuilds the display copy from _itemReward. Buy charges and pays
 * in one transaction, then spawns copies for show. A saved offer is just a pool level and an
 * index, so reordering a pool changes what existing saves refer to.
 */
#include "game/meta/ItemShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/collection/ItemReward.h"
#include "game/combat/Character.h"
#include "game/combat/Weapon.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/meta/DailyDeals.h"
#include "game/progression/Player.h"
#include "game/services/Tr.h"

#include <algorithm>
#include <map>

namespace Vornik {
namespace {

// What a reward template offers, read from an unwoken copy.
ItemShop::RewardFacts ReadFacts(engine::World& world, const engine::TemplateRef& reward) {
    ItemShop::RewardFacts f;
    engine::GameObject* holder = world.CreateObject("DealFacts");
    // Deactivated before anything is built under it, which is what keeps the copies from waking.
    holder->SetActive(false);
    engine::GameObject* o = engine::Templates::Instantiate(world, reward, holder);
    if (const ItemReward* item = o ? o->GetComponent<ItemReward>() : nullptr) {
        f.built = true;
        f.weapon = !item->Weapon.IsEmpty();
        f.character = !item->character.IsEmpty();
        if (f.weapon)
            if (engine::GameObject* w = engine::Templates::Instantiate(world, item->Weapon, holder))
                if (const Weapon* weapon = w->GetComponent<Weapon>())
                    f.weaponLevelUnlock = weapon->levelUnlock;
        if (f.character)
            if (engine::GameObject* ch = engine::Templates::Instantiate(world, item->character, holder))
                if (const Character* c = ch->GetComponent<Character>())
                    f.characterLevelUnlock = c->levelUnlock;
    } else {
        // The facts keep both kinds false, so Eligible rejects the entry. As the result is cached,
        // a slot logs this once per template.
        engine::Log::Error("deal reward \"{}\" is not a reward template", reward.path);
    }
    world.Destroy(holder);
    return f;
}

}  // namespace

void ItemShop::Fields(engine::FieldVisitor& v) {
    v("generatedWithLevel", generatedWithLevel);
    v("generatedWithIndex", generatedWithIndex);
    v("bought", bought);
    v("nbItems", nbItems);
    v("tNb", tNb);
    v("gemPrices", gemPrices);
    v("tPrice", tPrice);
    v("validateFeedback", validateFeedback);
    v("bBuy", bBuy);
    v("reward", reward);
    v("levelToOpen", levelToOpen);
    v("lockFeedback", lockFeedback);
    v("tLevelToOpen", tLevelToOpen);
    v("_rareIsMaxUntilLevel", _rareIsMaxUntilLevel);
    v("_epicIsMaxUntilLevel", _epicIsMaxUntilLevel);
    v("_legendaryIsMaxUntilLevel", _legendaryIsMaxUntilLevel);
}

// Only labels and the click are set up here; the offer itself comes from SetReward. Price and
// count are written once, so later changes to those fields would not show.
void ItemShop::Start() {
    if (engine::Text* t = tPrice.Get()) t->SetText(std::to_string(gemPrices));
    // Appended rather than "x" + to_string: GCC 12 warns falsely (-Wrestrict) on that form.
    std::string count = "x";
    count += std::to_string(nbItems);
    if (engine::Text* t = tNb.Get()) t->SetText(count);
    if (engine::Button* b = bBuy.Get()) b->onClick.AddListener(this, [this] { OnClickBuy(); });
    ShowLock();
}

bool ItemShop::IsOpen() const {
    const DataManager* d = dataManager();
    // Inclusive: a slot with levelToOpen 120 opens on reaching level 120. Without a data manager
    // the default level decides.
    return levelToOpen <= (d ? d->GetLevel() : DataManager::DEFAULT_LEVEL);
}

void ItemShop::Update() {
    // Checked each frame but acted on once: SetReward finds the slot open and clears
    // _drawWhenOpen.
    if (!_drawWhenOpen || !IsOpen()) return;
    // The other slots' offers of the day stay out of this draw while others remain.
    DailyDeals* deals = gameObject()->GetComponentInParent<DailyDeals>();
    // Rebuilt from the current offers, as entries left from an earlier draw may be out of date.
    // Slots without an offer have index -1 and are skipped.
    avoidIndexes.clear();
    if (deals)
        for (const engine::Ref<ItemShop>& ref : deals->dailyDeals)
            if (const ItemShop* other = ref.Get(); other && other != this && other->generatedWithIndex >= 0)
                avoidIndexes.push_back(other->generatedWithIndex);
    SetReward(-1, -1, false);
    // Saved at once, so that a restart restores this deal instead of drawing another.
    if (deals) deals->OnSave();
}

void ItemShop::ShowLock() {
    const bool locked = !IsOpen();
    if (engine::GameObject* l = lockFeedback.Get()) l->SetActive(locked);
    // The text is written only while the slot is locked, when the lock is on display.
    if (engine::Text* t = tLevelToOpen.Get(); t && locked)
        t->SetText(Tr(*this, "shop.deal_opens_at", {std::to_string(levelToOpen)}));
}

void ItemShop::OnTextsChanged() {
    ShowLock();
}

void ItemShop::OnClickBuy() {
    Buy();
}

// The limits are inclusive and tested from the lowest up, so they have to be in rising order. With
// the defaults, level 500 uses the medium pool, 501 the rare one, 1001 the legendary one and 2501
// the nightmare one. A null result is treated as an empty pool by the callers.
const std::vector<engine::TemplateRef>* ItemShop::PoolFor(int level) const {
    const ResourcesManager* r = resourcesManager();
    if (!r) return nullptr;
    if (level <= _rareIsMaxUntilLevel) return &r->itemRewardsMedium;
    if (level <= _epicIsMaxUntilLevel) return &r->itemRewardsRare;
    if (level <= _legendaryIsMaxUntilLevel) return &r->itemRewardsLegendary;
    return &r->itemRewardsNightmare;
}

bool ItemShop::Eligible(const engine::TemplateRef& entry, int level) {
    if (entry.IsEmpty()) return false;
    auto found = _facts.find(entry.path);
    if (found == _facts.end()) found = _facts.emplace(entry.path, ReadFacts(world(), entry)).first;
    const RewardFacts& f = found->second;
    // The unlock level must lie below the player's, apart from early items: at level 50 an unlock
    // of 49 is offered and 50 is not, while an unlock of 10 is offered even at level 1.
    auto open = [level](int unlock) { return unlock < level || unlock <= kAlwaysEligibleUnlock; };
    // For a reward with both a weapon and a character, one open part is enough.
    return (f.weapon && open(f.weaponLevelUnlock)) || (f.character && open(f.characterLevelUnlock));
}

void ItemShop::SetReward(int forceLevel, int forceIndex, bool forceBought) {
    const DataManager* d = dataManager();
    const int current = d ? d->GetLevel() : DataManager::DEFAULT_LEVEL;
    int level = current;
    int index = -1;
    if (forceLevel >= 1 && forceIndex >= 0) {
        const std::vector<engine::TemplateRef>* saved = PoolFor(forceLevel);
        const int size = saved ? static_cast<int>(saved->size()) : 0;
        if (forceIndex < size) {
            // The pool of the saved level is used, not today's: with the default limits, a deal
            // drawn at level 500 still points into the medium pool once the player is at 501.
            level = forceLevel;
            index = forceIndex;
        } else {
            // The pools changed since: a new deal, not one that reads as bought.
            engine::Log::Error(
                "deal \"{}\": saved entry {} is outside the pool of level {} ({} entries); "
                "drawing a new deal",
                gameObject()->name(), forceIndex, forceLevel, size);
            forceBought = false;
        }
    }
    const std::vector<engine::TemplateRef>* pool = PoolFor(level);
    // A restored entry is kept even in a locked slot; OnSale and Buy still refuse it until the
    // slot opens. Only a slot with nothing to restore waits.
    _drawWhenOpen = index < 0 && !IsOpen();
    if (_drawWhenOpen) {
        // Drawn at the level that opens it, not at today's lower one.
        bought = false;
        // Level 0 with index -1 is how "no offer" is saved. Given back to SetReward, the pair
        // fails the restore test and leads to a new draw.
        generatedWithLevel = 0;
        generatedWithIndex = -1;
        _itemReward = {};
        CreateItem();
        return;
    }
    if (index < 0) index = Draw(pool, current);
    bought = forceBought;
    generatedWithLevel = level;
    generatedWithIndex = index;
    // An index of 0 or more implies a pool that exists. With -1 the offer is empty and the slot
    // cannot be sold.
    _itemReward = index >= 0 ? (*pool)[static_cast<size_t>(index)] : engine::TemplateRef{};
    CreateItem();
}

int ItemShop::Draw(const std::vector<engine::TemplateRef>* pool, int level) {
    const int size = pool ? static_cast<int>(pool->size()) : 0;
    std::vector<int> eligible, fresh;
    for (int i = 0; i < size; ++i)
        if (Eligible((*pool)[i], level)) eligible.push_back(i);
    for (int i : eligible)
        if (std::find(avoidIndexes.begin(), avoidIndexes.end(), i) == avoidIndexes.end()) fresh.push_back(i);
    // Falls back to repeats when nothing fresh is left. With 0, 2 and 5 eligible and 2 avoided,
    // the draw is between 0 and 5; with all three avoided, it is among all three.
    if (!fresh.empty()) eligible.swap(fresh);
    if (eligible.empty()) {
        engine::Log::Error("deal \"{}\": no reward of the pool for level {} can be offered",
                           gameObject()->name(), level);
        return -1;
    }
    return eligible[static_cast<size_t>(world().random().Range(0, static_cast<int>(eligible.size())))];
}

void ItemShop::CreateItem() {
    engine::GameObject* slot = reward.Get();
    if (slot) world().Destroy(slot);
    // Cleared before building, so a slot whose new copy fails does not keep a reference to the
    // destroyed one.
    reward = nullptr;
    if (!_itemReward.IsEmpty()) {
        // Placed first, so the slot's price and feedback draw over it.
        if (engine::GameObject* o = engine::Templates::Instantiate(world(), _itemReward, gameObject())) {
            // This copy is a picture of the offer; what the player receives is paid separately in
            // Buy.
            if (ItemReward* item = o->GetComponent<ItemReward>()) item->displayOnly = true;
            o->SetSiblingIndex(0);
            o->SetLocalScale({kDisplayScale, kDisplayScale, kDisplayScale});
            reward = o;
        }
    }
    if (engine::GameObject* f = validateFeedback.Get()) f->SetActive(bought);
    // Nothing to sell is not for sale either.
    if (engine::Button* b = bBuy.Get()) b->SetInteractable(OnSale());
    ShowLock();
}

void ItemShop::Buy() {
    // A second click in the frame of the first must not pay twice.
    if (bought || _itemReward.IsEmpty() || !IsOpen()) return;
    Player* p = player();
    if (!p) return;
    {
        // Kept at once, in the commit of its price: after a crash the deal must still read as bought.
        DataManager::Transaction t(dataManager());
        // A refused payment leaves before anything is marked, so the deal stays on sale.
        if (!p->BuyWithGems(*this, gemPrices)) return;
        // Set before OnSave, because ToSave writes this flag.
        bought = true;
        if (DailyDeals* deals = gameObject()->GetComponentInParent<DailyDeals>()) deals->OnSave();
        // And what it buys: the flights below are only its picture.
        for (int i = 0; i < nbItems; ++i) ItemReward::PayAtOnce(world(), _itemReward);
    }
    Cue("buy");
    if (engine::GameObject* f = validateFeedback.Get()) f->SetActive(true);
    if (engine::Button* b = bBuy.Get()) b->SetInteractable(false);
    Game* g = game();
    // Raised once per purchase, however many items the batch holds.
    if (g) g->EventDealBought();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    // Without a HUD position the copies start from the slot itself.
    engine::GameObject* at = hud ? hud->rewardPos.Get() : nullptr;
    for (int i = 0; i < nbItems; ++i)
        if (engine::GameObject* o =
                engine::Templates::Instantiate(world(), _itemReward, at ? at : gameObject()))
            if (ItemReward* item = o->GetComponent<ItemReward>()) {
                // The batch was already paid inside the transaction, so each copy is marked as
                // paid to keep it from paying a second time.
                item->summoned = true;
                item->MarkPaid();
            }
}

}  // namespace Vornik
