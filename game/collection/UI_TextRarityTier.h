#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/collection/RarityTier.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Vornik {

// Tells the player which tier the summons open next ("Unlock Epic tier by reaching level 500") and,
// after the win that reaches a tier's level, celebrates it with that tier's popup (a tap dismisses
// it). Listens to the game's state from its wake, so the managers must wake first.
class UI_TextRarityTier : public VnBehaviour {
public:
    static constexpr float kBounceFirst = 0.2f;
    static constexpr float kBounceSecond = 0.2f;
    static constexpr float kBounceSeconds = 0.4f;

    engine::Ref<engine::Text> text;
    engine::Rgba _colorRareTier{0.3f, 0.64f, 1, 1};
    engine::Rgba _colorEpicTier{0.7f, 0.36f, 1, 1};
    engine::Rgba _colorLegendaryTier{1, 0.69f, 0.18f, 1};
    engine::Rgba _colorNightmareTier{1, 0.23f, 0.23f, 1};
    engine::TemplateRef _popupTierRareUnlocked;
    engine::TemplateRef _popupTierEpicUnlocked;
    engine::TemplateRef _popupTierLegendaryUnlocked;
    engine::TemplateRef _popupTierNightmareUnlocked;

    void UpdateText();
    // After a win: the popup of the tier that the next level opens, when it does.
    void TryShowPopUp();
    // The popup shown, or null (no template for that tier).
    engine::GameObject* ShowPopUp(RarityTier rarity);
    engine::Rgba GetTierColor(RarityTier rarity) const;
    // "RRGGBB", upper case.
    std::string GetTierColorString(RarityTier rarity) const;
    const engine::TemplateRef* GetTemplatePopup(RarityTier rarity) const;
    // Scales to base + first, then base + second, then base, each a third of `duration`.
    static void DoScaleBounce(engine::GameObject* objToScale, float firstOffset, float secondOffset,
                              float duration, float baseScale);

    void Wake() override;
    void OnEnable() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
