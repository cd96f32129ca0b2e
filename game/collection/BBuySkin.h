#pragma once
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Vornik {

class SkinPreview;
class SkinInfos;
struct Modifier;

// One skin's button in the shop: it buys the skin for gems, equips an owned one, and says which one
// the hero wears. Every skin button refreshes when any skin is equipped.
class BBuySkin : public VnBehaviour {
public:
    // Equipped when the button wakes, if the hero wears no skin yet.
    bool defaultCharacter = false;
    // Owned from the start.
    bool unlockBuyDefault = false;
    engine::Ref<engine::Button> bBuy;
    engine::Ref<engine::Text> tTitle;
    engine::Ref<engine::Text> tPrice;
    // Optional: what the skin gives ("+30% Damage, +50% Gold drop").
    engine::Ref<engine::Text> tBonus;
    std::string skinNameID;
    std::string skinNameVisual;
    engine::Ref<engine::GameObject> OwnedIcon;
    // Gems the skin costs; 0 gives it away.
    int price = 0;
    // Shown beside the price while the skin is not owned.
    engine::Ref<engine::GameObject> priceIcon;
    // Buttons here are coloured shapes, so the equipped and owned looks are colours.
    engine::Rgba btSelected{0.25f, 0.64f, 0.3f, 1};
    engine::Rgba btOwned{0.3f, 0.45f, 0.8f, 1};

    virtual void InitButton();
    virtual void UpdateUI();
    // Marks the skin owned and equips it.
    virtual void GiveReward();
    virtual void OnClick();
    virtual void EquipSkin();

    SkinPreview* skinPreview() const;

    void Wake() override;
    void Start() override;
    void OnTextsChanged() override;
    // One modifier in the player's words: "+15% damage", "+15 % de dégâts".
    static std::string ModifierText(const engine::Component& from, const Modifier& m);
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void WriteBonus(const SkinInfos& infos);
    engine::Ref<SkinPreview> _skinPreview;
    engine::ListenerId _equipListener = 0;
};

}  // namespace Vornik
