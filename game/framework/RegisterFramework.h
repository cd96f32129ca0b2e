/*
 * Declares one registration function per area of the game and the one that runs them all.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Vornik {

// Every game component type, by the names templates use.
void RegisterGame(engine::ComponentRegistry& registry);

// A new function in this list must also be called from RegisterGame, or the types it adds never
// reach the registry there.
void RegisterFramework(engine::ComponentRegistry& registry);
void RegisterFlow(engine::ComponentRegistry& registry);
void RegisterLevel(engine::ComponentRegistry& registry);
void RegisterCombat(engine::ComponentRegistry& registry);
void RegisterProgression(engine::ComponentRegistry& registry);
void RegisterMerge(engine::ComponentRegistry& registry);
void RegisterCollection(engine::ComponentRegistry& registry);
void RegisterMeta(engine::ComponentRegistry& registry);
void RegisterServices(engine::ComponentRegistry& registry);

}  // namespace Vornik
