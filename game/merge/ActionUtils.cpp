#include "game/merge/ActionUtils.h"

#include "engine/core/World.h"

namespace Vornik {

void ActionUtils::Update() { _onUpdate.Invoke(world().time.unscaledDeltaTime); }

}  // namespace Vornik
