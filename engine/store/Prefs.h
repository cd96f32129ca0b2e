#pragma once
#include "engine/core/World.h"
#include "engine/store/KvStore.h"

#include <string>

namespace engine {

// The world's persistent key-value store (one file per player, see docs/saves.md). The program opens
// it before the scene loads; game code reaches it only through the game's data-store components.
class Prefs : public WorldService {
public:
    explicit Prefs(World&) {}
    OpenResult Open(const std::string& path) { return _store.Open(path); }
    KvStore& store() { return _store; }

private:
    KvStore _store;
};

}  // namespace engine
