#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// The allies panel, which will hold one card per ally. The cards are still to come: the calls
// below are the panel's entry points and do nothing yet.
class AlliesList : public VnBehaviour {
public:
    // Lets every card re-check its level lock (after a won level).
    void CheckUnlockAllAllies() {}
    // An ally won as a reward: one more copy for the card of that character.
    void NewAlly(const engine::TemplateRef& character) { (void)character; }
};

}  // namespace Vornik
