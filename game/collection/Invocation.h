#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/collection/RarityTier.h"
#include "game/framework/VnBehaviour.h"

#include <deque>
#include <map>
#include <string>

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace Vornik {

class SummonReveal;

// A summon button: paid with gems or a rewarded advert, it credits a whole batch of rewards with the
// payment and then shows them one after the other, kRewardCadence apart (the button is busy meanwhile and
// takes no second payment), each drawn by tier (60 % Normal, 25 % Rare, 10 % Epic, 4.8 % Legendary, 0.2 %
// Nightmare; a locked tier's share goes to the best open tier below it). The button's filters and the
// player's level decide which draws are kept; a pool that can never pass them gives up after kMaxDraws draws
// with an error instead of drawing for ever.
class Invocation : public VnBehaviour {
public:
    // Player levels from which each tier above Normal can be drawn: Normal is the best tier below
    // level 10, Rare below 500, Epic below 1000, Legendary below 2500.
    inline static int _commonIsMaxUntilLevel = 10;
    inline static int _rareIsMaxUntilLevel = 500;
    inline static int _epicIsMaxUntilLevel = 1000;
    inline static int _legendaryIsMaxUntilLevel = 2500;

    static constexpr int kTierDraw = 1000;
    static constexpr int kRareFrom = 600;
    static constexpr int kEpicFrom = 850;
    static constexpr int kLegendaryFrom = 950;
    static constexpr int kNightmareFrom = 998;
    static constexpr float kRewardCadence = 0.05f;
    // A batch of this size from a weapon-only or ally-only button fulfils the buy-30 missions.
    static constexpr int kBuy30 = 30;
    static constexpr int kMaxDraws = 200;
    // A batch appears as rows of prizes around the reward point (a batch of 30 fills them twice).
    static constexpr int kRewardsPerRow = 5;
    static constexpr int kRewardSlots = 15;
    static constexpr float kRewardSpacing = 220;
    static constexpr const char* BUY_TRIGGER = "Buy";

    engine::Ref<engine::Animator> summonerAnimator;
    std::string info;
    int gemPrice = 100;
    // Rewards per summon; counts down while the batch comes out.
    int rewardsNb = 5;
    bool isRewarded = false;
    engine::Ref<engine::Button> bBuy;
    engine::Ref<engine::Text> tDiam;
    engine::Ref<engine::Text> title;
    bool coinsOnly = false;
    bool gemOnly = false;
    bool weaponOnly = false;
    bool allyOnly = false;

    // Level from which `rarity` can be drawn; −1 for NONE and anything that is not a tier.
    static int GetTierUnlockLevel(RarityTier rarity);
    // The next tier a player of that level can unlock; NONE once every tier is open.
    static RarityTier NextRarityTierToUnlock(int currentLevel);
    // The tier of a draw `r` in [0, kTierDraw) at that level.
    static RarityTier TierOfDraw(int r, int level);

    // A reward template drawn by tier; empty when that tier's pool is empty.
    engine::TemplateRef RandomReward();
    // One reward of the running batch; schedules the next.
    void Rewards();
    // Pays and starts a batch (gems or advert, as the button says). The button takes no payment
    // while its batch is still coming out.
    void Buy();
    int rewardNbBase() const { return _rewardNbBase; }
    // A batch is coming out.
    bool IsSummoning() const { return _summoning; }

    void Start() override;
    void Update() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;

    // The cue of a prize of that tier coming out.
    static const char* SummonCue(RarityTier tier);
    // The HUD's reveal of summoned prizes; null in a scene without one.
    SummonReveal* Reveal() const;

private:
    RarityTier _lastDrawTier = RarityTier::Normal;
    struct Facts {
        bool built = false;
        bool coins = false;
        int gems = 0;
        bool weapon = false;
        bool character = false;
        int weaponLevelUnlock = -1;
        int characterLevelUnlock = -1;
    };
    const Facts& FactsOf(const engine::TemplateRef& reward);
    bool Accepts(const engine::TemplateRef& reward, int level);
    // A reward the filters accept; empty (logged) when kMaxDraws draws found none.
    engine::TemplateRef DrawAccepted(int level);
    void Summoned();
    // Draws the whole batch and credits every prize at once, in the caller's commit (the gems'),
    // so a game killed while the prizes come out keeps them; their pictures follow one by one.
    void DrawAndPayBatch();
    struct Drawn {
        engine::TemplateRef reward;
        RarityTier tier = RarityTier::Normal;
    };
    std::deque<Drawn> _batch;
    // The batch is over: the counter is ready for the next and the button takes payments again.
    void EndBatch();

    int _rewardNbBase = 5;
    bool _summoning = false;
    // The next reward of the batch, timed on the HUD.
    engine::RoutineHandle _next;
    std::map<std::string, Facts> _facts;
};

}  // namespace Vornik
