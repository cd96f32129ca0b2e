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
        _pausedAtMs = world().clock().NowMs();
        _pausedFrameTime = world().time.unscaledTime;
        return;
    }
    if (_pausedAtMs == 0) return;
    const double away = static_cast<double>(world().clock().NowMs() - _pausedAtMs) / 1000.0 -
                        (world().time.unscaledTime - _pausedFrameTime);
    _pausedAtMs = 0;
    if (away > 0) _onUpdate.Invoke(static_cast<float>(away));
}

}  // namespace Vornik
