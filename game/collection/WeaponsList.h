#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <vector>

namespace engine {
class Text;
}

namespace Vornik {

class UIWeapon;

// The weapons panel: one card per weapon. Only one weapon is equipped, so equipping one unselects
// every other card. The player runs the panel's start at its own start, so the saved weapon is on
// the hero before the (hidden) panel is ever opened.
class WeaponsList : public VnBehaviour {
public:
    std::vector<engine::Ref<UIWeapon>> uiWeapons;
    engine::Ref<engine::Text> weaponInfo;
    engine::Ref<engine::Text> weaponStats;

    // Collects the cards and runs their starts; once per run, whoever calls first.
    void StartRoutine();
    void EquipWeapon(UIWeapon* newUIW);
    // A weapon won as a reward: one more copy for the first card of that weapon's name. A weapon no
    // card stands for is ignored.
    void NewWeapon(const engine::TemplateRef& weapon);
    // Lets every card re-check its level lock (after a won level).
    void CheckUnlockAllWeapons();
    // The card of the weapon with that object name; null when none.
    UIWeapon* Card(const std::string& name);

    void Start() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void WriteDefaultInfo();
    bool _hasStartBeenExecuted = false;
};

}  // namespace Vornik
