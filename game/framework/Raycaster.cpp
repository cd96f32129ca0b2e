/*
 * Answers hit queries by filling one shared list through the event system and lending it to the
 * caller's callback.
 */
#include "game/framework/Raycaster.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace Vornik {

void Raycaster::Start() {
    _pointerEventData = {};
    _raycastResult.clear();
    _ready = true;
}

void Raycaster::Raycast(engine::Vec2 focus, const Results& results) {
    Raycaster* self = Instance();
    // The callback does not run on this path, so a caller must start from its own "nothing found"
    // result.
    if (!self || !self->_ready) {
        engine::Log::Warn("Raycaster.Raycast: no raycaster in the scene yet");
        return;
    }
    self->_raycastResult.clear();
    self->_pointerEventData.position = focus;
    self->world().Service<engine::EventSystem>().RaycastAll(self->_pointerEventData, self->_raycastResult);
    results(self->_raycastResult);
    self->_raycastResult.clear();
}

}  // namespace Vornik
