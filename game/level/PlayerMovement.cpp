/*
 * Drives the ground from whichever step is currently held. While that step is uncleared, the
 * ground keeps its speed until the step's x has come down to this object's x, and then speed 0 is
 * asked for. With no uncleared step held, a box search looks for the next one, reveals it, and
 * full speed is asked for.
 */
#include "game/level/PlayerMovement.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/flow/Game.h"
#include "game/level/Map.h"
#include "game/level/MapStep.h"

#include <algorithm>

namespace Vornik {

namespace {
const uint32_t kMapStepMask = engine::LayerBit(engine::LayerFromName("MapStep"));
}

MapStep* PlayerMovement::nextStep() const {
    return _nextStep.Get();
}

void PlayerMovement::Update() {
    Game* g = game();
    Map* map = g ? g->map() : nullptr;
    if (MapStep* step = _nextStep.Get(); step && !step->IsCleared()) {
        if (gameObject()->position().x >= step->gameObject()->position().x && map) map->ChangeSpeed(0);
        return;
    }
    _nextStep = CheckForNextStep();
    if (MapStep* s = _nextStep.Get()) s->SetIsDetected(true);
    if (map) map->ChangeSpeed(1);
}

MapStep* PlayerMovement::CheckForNextStep() {
    world().Service<engine::Physics>().OverlapBox(kSearchCenter, kSearchHalfExtents, kMapStepMask, _hits);
    // The nearest step must win whatever order the overlap reports: the box is centred on x 9 to
    // 11, so with steps at 10.5 and 9.5 the one at 9.5 is taken.
    std::stable_sort(_hits.begin(), _hits.end(), [](const engine::Collider* a, const engine::Collider* b) {
        return a->gameObject()->position().x < b->gameObject()->position().x;
    });
    for (engine::Collider* c : _hits)
        if (MapStep* s = c->gameObject()->GetComponent<MapStep>(); s && !s->IsCleared()) return s;
    return nullptr;
}

}  // namespace Vornik
