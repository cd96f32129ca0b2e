#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Vornik {

// Shows the player's three bonus percentages (damage, health, coins) and punches each text when its
// bonus changes. The bonuses come from items on the merge board; the display only listens to the
// player's observers, so it works wherever it is placed.
class BonusStatsObserver : public VnBehaviour {
public:
    static constexpr float kPunch = 0.35f;
    static constexpr float kPunchSeconds = 0.5f;
    static constexpr int kPunchVibrato = 1;
    static constexpr float kPunchElasticity = 1;

    // Rebuilt at each change, so a row that sizes itself by its text follows it at once.
    engine::Ref<engine::RectTransform> rtDMG;
    engine::Ref<engine::RectTransform> rtHealth;
    engine::Ref<engine::RectTransform> rtCoin;
    engine::Ref<engine::Text> tDMG;
    engine::Ref<engine::Text> tHealth;
    engine::Ref<engine::Text> tCoin;

    void UpdateValue(engine::Text* text, float value, engine::RectTransform* layout);
    // "12.50%".
    static std::string Format(float percent);

    void Wake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
