#include "game/level/Map.h"

#include "engine/core/FieldVisitor.h"

namespace Vornik {

void Map::Fields(engine::FieldVisitor& v) { v("challengerKey", challengerKey); }

}  // namespace Vornik
