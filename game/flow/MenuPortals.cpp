/*
 * Fills the list once, at Start; summon buttons added later are not gathered.
 */
#include "game/flow/MenuPortals.h"

#include "engine/core/GameObject.h"
#include "game/collection/Invocation.h"

namespace Vornik {

void MenuPortals::Start() {
    for (Invocation* i : gameObject()->GetComponentsInChildren<Invocation>(true)) invocations.emplace_back(i);
}

}  // namespace Vornik
