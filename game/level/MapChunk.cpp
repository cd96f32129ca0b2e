/*
 * Moves a piece of ground by changing its own world position and reads its length from a marker
 * object; at speed 4, a frame of 0.02 s shifts it 0.08 units toward −x.
 */
#include "game/level/MapChunk.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Vornik {

void MapChunk::Fields(engine::FieldVisitor& v) {
    v("_endOfChunk", _endOfChunk);
}

float MapChunk::Lenght() const {
    engine::GameObject* end = _endOfChunk.Get();
    return end ? end->localPosition().x : 0;
}

void MapChunk::Move(float speed) {
    engine::GameObject* o = gameObject();
    o->SetPosition(o->position() + engine::Vec3{-speed * world().time.deltaTime, 0, 0});
}

}  // namespace Vornik
