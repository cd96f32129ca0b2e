/*
 * Swaps a placeholder object for one zombie. Waking triggers the swap, but a zombie group may call
 * SpawnZombies earlier, while the placeholder is still hidden. The first call that gets through
 * sets hasSpawned, and later ones return null.
 */
#include "game/level/ZombieSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/flow/Game.h"
#include "game/level/Map.h"

namespace Vornik {

void ZombieSpawn::Fields(engine::FieldVisitor& v) {
    v("hasSpawned", hasSpawned);
    v("forceZombie", forceZombie);
}

void ZombieSpawn::Wake() {
    VnBehaviour::Wake();
    SpawnZombies();
}

engine::GameObject* ZombieSpawn::SpawnZombies() {
    if (hasSpawned) return nullptr;
    engine::TemplateRef chosen = forceZombie;
    if (chosen.IsEmpty()) {
        Game* g = game();
        Map* map = g ? g->map() : nullptr;
        // A spawner inside a map being built is met before Game.Reset stores the map: look upward.
        if (!map) map = gameObject()->GetComponentInParent<Map>();
        if (!map || map->zombiesTypes.empty()) {
            engine::Log::Warn("ZombieSpawn \"{}\": no zombie kinds to choose from", gameObject()->name());
            return nullptr;
        }
        const int n = static_cast<int>(map->zombiesTypes.size());
        // The draw is used directly as an index, so it has to stay below n: with three kinds it
        // lands on 0, 1 or 2.
        chosen = map->zombiesTypes[static_cast<size_t>(world().random().Range(0, n))];
    }
    engine::GameObject* self = gameObject();
    engine::GameObject* zombie = engine::Templates::Instantiate(world(), chosen, self->parent());
    if (zombie) zombie->SetPosition(self->position());
    // Set even when no zombie came out of the template, so that attempt is not repeated. The early
    // return above leaves it false, and a later call can still spawn.
    hasSpawned = true;
    world().Destroy(self);
    return zombie;
}

}  // namespace Vornik
