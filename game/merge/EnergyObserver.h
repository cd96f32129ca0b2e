#pragma once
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

// The energy pill of the merge screen: the amount, the time to the next point (or "full") and the
// button opening the refill popup.
class EnergyObserver : public VnBehaviour {
public:
    engine::Ref<engine::Button> bAdd;
    engine::Ref<engine::GameObject> energyRefillPopup;
    engine::Ref<engine::Text> tAmount;
    engine::Ref<engine::Text> tTimer;
    engine::Rgba fullColor{0.55f, 0.9f, 0.55f, 1};
    engine::Rgba fillingColor{1, 1, 1, 1};

    void PopupRefillEnergy();
    void OnTimerChanged(float value);
    void OnValueChanged(int value);
    // 95 → "01:35".
    static std::string FormatTimer(float seconds);

    void Start() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    bool _subscribed = false;
};

}  // namespace Vornik
