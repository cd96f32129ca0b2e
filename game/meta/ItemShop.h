#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Vornik {

// One daily deal: a batch of one reward, drawn from the pool of the player's level, for gems. A slot
// may open only from a player level: until then it shows its lock and offers nothing, and the day's
// draw passes it by; the level reached, it draws its deal of the day there and then (from the pool
// of that level), so a slot that opens late in the day is worth opening the shop for.
class ItemShop : public VnBehaviour {
public:
    // What a slot keeps across restarts: which pool (by the level it was drawn at), which entry,
    // and whether it was bought.
    struct ItemSave {
        int savedLevel = 0;
        int savedIndex = 0;
        bool savedBought = false;
        void Fields(engine::FieldVisitor& v) {
            v("savedLevel", savedLevel);
            v("savedIndex", savedIndex);
            v("savedBought", savedBought);
        }
    };

    // Scale of the offered item's display copy.
    static constexpr float kDisplayScale = 1.5f;
    // A weapon or ally unlocking at or below this level may be offered from level 1.
    static constexpr int kAlwaysEligibleUnlock = 10;

    int generatedWithLevel = 0;
    int generatedWithIndex = -1;
    bool bought = false;
    int nbItems = 1;
    engine::Ref<engine::Text> tNb;
    int gemPrices = 0;
    engine::Ref<engine::Text> tPrice;
    engine::Ref<engine::GameObject> validateFeedback;
    engine::Ref<engine::Button> bBuy;
    engine::Ref<engine::GameObject> reward;
    // The player level from which the slot offers a deal; 0: always. Optional: the lock shown
    // until then, and its text ("From level 120").
    int levelToOpen = 0;
    engine::Ref<engine::GameObject> lockFeedback;
    engine::Ref<engine::Text> tLevelToOpen;

    // Pool entries a fresh draw passes over while others remain, so the day's slots differ.
    std::vector<int> avoidIndexes;

    // Draws (negative arguments) or restores the offer. A level below 1 or a negative index draws
    // for the player's current level.
    void SetReward(int forceLevel, int forceIndex, bool forceBought);
    // Rebuilds the display copy and the bought look.
    void CreateItem();
    // Pays and sends the batch on its way; nothing without the gems (the missing-gems pop-up shows).
    void Buy();

    // The pool a deal drawn at `level` comes from.
    const std::vector<engine::TemplateRef>* PoolFor(int level) const;
    const engine::TemplateRef& itemReward() const { return _itemReward; }
    ItemSave ToSave() const { return {generatedWithLevel, generatedWithIndex, bought}; }
    // The player's level has reached the slot's.
    bool IsOpen() const;
    // Open, drawn and not bought yet.
    bool OnSale() const { return IsOpen() && !bought && !_itemReward.IsEmpty(); }

    // What a pool entry offers, as far as the draw cares.
    struct RewardFacts {
        bool built = false;
        bool weapon = false;
        bool character = false;
        int weaponLevelUnlock = 0;
        int characterLevelUnlock = 0;
    };

    void Start() override;
    void Update() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // A uniform draw among the entries that may be offered at `level`, preferring those no other slot
    // shows; −1 (logged) when none may.
    int Draw(const std::vector<engine::TemplateRef>* pool, int level);
    // Whether a pool entry may be offered at the player's `level`.
    bool Eligible(const engine::TemplateRef& entry, int level);
    void OnClickBuy();
    void ShowLock();

    engine::TemplateRef _itemReward;
    // Passed by the day's draw while locked: draws once the level opens it.
    bool _drawWhenOpen = false;
    // Read once per template: drawing again every day must not rebuild the pool.
    std::map<std::string, RewardFacts> _facts;
    int _rareIsMaxUntilLevel = 500;
    int _epicIsMaxUntilLevel = 1000;
    int _legendaryIsMaxUntilLevel = 2500;
};

}  // namespace Vornik
