#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace Vornik {

class MenuGame;

// What a weapon card and an ally card share: the copies held toward the next level, the level, the
// lock by player level, the progress bar and the upgrade that spends copies. Saved per item, N being
// the item template's object name: N = copies, N + "Level" = level (0: never owned). Level L → L+1
// costs 2^L copies; the first copy ever sets level 1.
//
// The cards sit in panels that are hidden at start, so a card may be asked to count a copy before it
// has ever woken: everything here reads the store directly and finds its panel on demand.
class UICard : public VnBehaviour {
public:
    static constexpr const char* LEVEL_SUFFIX = "Level";
    static constexpr float kSelectedScale = 1.1f;
    static constexpr float kUnselectedScale = 0.9f;
    static constexpr float kNeverOwnedAlpha = 0.5f;
    // The shower of coins of an upgrade.
    static constexpr int kUpgradeCoins = 30;
    static constexpr float kCoinScaleMin = 0.5f;
    static constexpr float kCoinScaleMax = 1.5f;
    static constexpr float kCoinFlightMin = 0.25f;
    static constexpr float kCoinFlightMax = 0.65f;
    static constexpr float kCardPunch = 1.15f;
    static constexpr float kInfoPunch = 0.2f;
    static constexpr float kPunchSeconds = 0.2f;
    static constexpr int kCardPunchVibrato = 5;
    static constexpr int kInfoPunchVibrato = 1;
    static constexpr float kPunchElasticity = 0.5f;
    // Past this level the next one would cost more copies than a saved count can hold.
    static constexpr int kMaxCostExponent = 30;

    engine::Ref<engine::UiImage> iconItem;
    engine::Ref<engine::GameObject> ESelect;
    engine::Ref<engine::Text> tLevel;
    engine::Ref<engine::Text> tCount;
    engine::Ref<engine::UiImage> fill;
    engine::Ref<engine::UiImage> fillBG;
    engine::Ref<engine::Button> bSelect;
    engine::Ref<engine::Button> bUpgrade;
    engine::TemplateRef coinMisc;
    engine::TemplateRef fillUp;
    engine::TemplateRef fillBgUp;
    engine::TemplateRef fillNoUp;
    engine::TemplateRef fillBgNoUp;
    engine::Ref<engine::GameObject> lockFeedback;
    engine::Ref<engine::Text> tLevelUnlock;

    // The item template's object name: the card's key in the store and in the rosters.
    const std::string& ItemName() const;
    int Level() const;
    int Copies() const;
    // Copies the next level costs at `level`: 2^level.
    static int CopiesForNextLevel(int level);
    bool CanUpgrade() const { return Level() >= 1 && Copies() >= CopiesForNextLevel(Level()); }
    bool IsLockedByLevel() const;
    bool IsSelected() const;
    // Hides the lock once the player's level reaches the item's.
    void CheckUnlock();
    // The padlock over the card, and everything that must not show through it.
    void ShowLock(bool locked);
    void OnTextsChanged() override;
    // The child that shows the card's name.
    static constexpr const char* kNameChild = "label";

    void Fields(engine::FieldVisitor& v) override;

protected:
    // Reads the item template once (its object name, unlock level and whatever the card shows)
    // from a copy built under an inactive holder, so nothing of it wakes. Runs on first use.
    virtual void Resolve() = 0;
    void SetItem(std::string name, int levelUnlock);
    int levelUnlock() const;
    // The inactive copy of `item` read by Resolve; null (with an error logged) when it cannot be built.
    engine::GameObject* BuildPrototype(const engine::TemplateRef& item);
    // Shared start: lock feedback and the never-owned look. `iconChildren` also fades the images
    // under the icon.
    void StartCard(bool iconChildren);
    // One more copy; the first one sets level 1.
    void AddCopy(bool iconChildren);
    // The level, count and bar; lights the tab's upgrade badge when an upgrade is possible and the
    // card is not on screen.
    void RefreshCard(int tabIndex);
    // Spends 2^L copies and returns the new level (L + 1). The level write is the subclass's.
    int SpendCopies();
    virtual void WriteLevel(int level);
    void ShowSelected(bool iconChildren);
    void ShowUnselected();
    void SetIconLook(float alpha, bool iconChildren);
    void FlyCoins();
    void PunchCard();
    static void PunchInfo(engine::Text* info);
    MenuGame* Hud() const;

private:
    std::string _itemName;
    int _levelUnlock = -1;
    bool _resolved = false;
    engine::Ref<engine::GameObject> _prototypes;
};

// The card of a roster showing the item called `name`, or null.
template <typename Card>
Card* FindCard(const std::vector<engine::Ref<Card>>& cards, const std::string& name) {
    for (const engine::Ref<Card>& ref : cards)
        if (Card* c = ref.Get(); c && c->ItemName() == name) return c;
    return nullptr;
}

// Every card of a roster opens if the player's level now allows it.
template <typename Card>
void CheckUnlockAll(const std::vector<engine::Ref<Card>>& cards) {
    for (const engine::Ref<Card>& ref : cards)
        if (Card* c = ref.Get()) c->CheckUnlock();
}

}  // namespace Vornik
