#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/BigNumber.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace Vornik {

class ButtonUpStats;
class MenuGame;

// One stat upgrade row: shows a stat, the row's level and the price of the next level, and buys
// that level. The level is saved under title + "Level" (a disk-priced row's under title +
// "ChallengeLevel") and read back by Player::SetStats, so a purchase is what makes the fighters
// stronger; the levels bought on a disk row add to the stat of the coin row of the same title. Coin rows grow
// geometrically (basePrice × priceMultiplier^(L−1)); rows with a positive diskPriceBase cost L ×
// diskPriceBase disks.
class UpStats : public VnBehaviour {
public:
    static constexpr const char* LEVEL_SUFFIX = "Level";
    // Disk-priced rows keep their level under title + this, apart from the coin row of the same
    // title: shared, the disk price would follow the coin row's level out of reach.
    static constexpr const char* DISK_LEVEL_SUFFIX = "ChallengeLevel";
    static constexpr const char* ACTION_TRIGGER = "Action";
    // Every row starts at this level; 0 in the store means "never saved".
    static constexpr int kFirstLevel = 1;
    // The damage and life rows show their tutorial pointers up to this level.
    static constexpr int kTutorialMaxLevel = 4;
    static constexpr int kDamagePosition = 0;
    // Seconds the purchase effect lives on the hero.
    static constexpr float kFxSeconds = 1.0f;
    static constexpr engine::Rgba kAffordableColor{1, 1, 1, 1};
    static constexpr engine::Rgba kTooExpensiveColor{1, 0, 0, 1};

    // Position in the HUD's upStats of the row that gates this one; −1: no gate. The gate only
    // shows the lock overlay: a locked row can still be bought.
    int lockType = -1;
    int unlockLevel = -1;
    // 0: priced in coins; positive: priced in disks, level × diskPriceBase.
    int diskPriceBase = 0;
    std::string title;
    // The row's name on screen, a text reference ("stat.damage"); the title stays the save's key.
    std::string titleText;
    engine::Ref<engine::Button> bUpgrade;
    BigNumber basePrice{1, 0};
    float priceMultiplier = 1;
    engine::Ref<engine::Text> tPrice;
    engine::Ref<engine::Text> tTitle;
    engine::TemplateRef fxUp;
    engine::Ref<engine::Text> tStats;
    engine::TemplateRef normalSprite;
    engine::TemplateRef actionSprite;
    engine::Ref<engine::GameObject> locker;

    // The saved level; kFirstLevel when nothing is saved yet.
    int Level() const;
    bool IsDiskPriced() const { return diskPriceBase > 0; }
    // Coin price of buying `level` (the level before the purchase).
    BigNumber CoinPrice(int level) const;
    int DiskPrice(int level) const;
    bool CanAfford() const;
    // Refreshes the lock overlay, price, title and affordability.
    void UpdateUpgrade();
    // One purchase attempt: buys only when the player can pay.
    void TryToBuy();
    // Buys one level without checking funds; subclasses add their stat text.
    virtual void Upgrade();
    void BuyState();
    void NormalState();
    // The row's background shows the buy picture.
    bool InBuyState() const;

    // Writes the stat's current value into tStats; each row knows its stat.
    virtual void UpdateInfo() {}

    void Wake() override;
    void OnEnable() override;
    // The stat's value comes from the player, which skins, allies, cards and the merge board change at
    // any time: a shown row reads it again every frame, so it is never a frame late.
    void LateUpdate() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    MenuGame* Hud() const;
    // Level of the HUD row at `position`; 0 when there is none.
    int HudRowLevel(int position) const;
    void SetStatsText(const std::string& text);
    // A percentage for reading: two decimals below 1 % (0.25%), else at most one (12.5%, 150%).
    static std::string PercentText(double percent);

private:
    std::string LevelKey() const { return title + (IsDiskPriced() ? DISK_LEVEL_SUFFIX : LEVEL_SUFFIX); }
    void SpawnFx();

    engine::Ref<engine::UiImage> _image;
    engine::Ref<ButtonUpStats> _buttonUpStats;
};

}  // namespace Vornik
