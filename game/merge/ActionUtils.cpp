/*
 * Feeds real seconds to the listeners of one event, from two sources: the unscaled time of a frame
 * and the time spent in the background.
 */
#include "game/merge/ActionUtils.h"

#include "engine/core/World.h"

namespace Vornik {

void ActionUtils::Update() {
    _onUpdate.Invoke(world().time.unscaledDeltaTime);
}

}  // namespace Vornik

namespace Vornik {

void ActionUtils::OnPause(bool paused) {
    if (IsDuplicate()) return;
    if (paused) {
        _away.Paused(world());
        return;
    }
    if (const double away = _away.Resumed(world()); away > 0) _onUpdate.Invoke(static_cast<float>(away));
}

}  // namespace Vornik
