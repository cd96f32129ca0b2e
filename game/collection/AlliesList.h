#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Vornik {

class UIAlly;

// The allies panel: one card per ally. The team holds several allies, so equipping one does not
// unselect the others; the player's team drops its last member when full and has that card
// unselected here. Every time the panel shows, the whole team is shown selected.
class AlliesList : public VnBehaviour {
public:
    // The ally whose lines the panel shows; empty until one is selected.
    engine::Ref<UIAlly> lastSelected;
    std::vector<engine::Ref<UIAlly>> uiAllies;
    // The team members found at the last refresh, as ally templates.
    std::vector<engine::TemplateRef> charaInTeam;
    engine::Ref<engine::Text> characterInfo;
    engine::Ref<engine::Text> characterStats;

    void EquipAlly(UIAlly* newUIA);
    // The team dropped `character`: its card is no longer selected.
    void UnselectOldAlly(const engine::TemplateRef& character);
    void SelectAllTeam();
    // An ally won as a reward: one more copy for the first card of that character's name; an ally
    // no card stands for is ignored.
    void NewAlly(const engine::TemplateRef& character);
    // Lets every card re-check its level lock (after a won level).
    void CheckUnlockAllAllies();
    UIAlly* Card(const std::string& name);

    void Wake() override;
    void OnEnable() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void WriteDefaultInfo();
    // The cards, collected on first use: the panel starts hidden, so a reward may come first.
    void Collect();
    bool _collected = false;
};

}  // namespace Vornik
