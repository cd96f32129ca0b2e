#include "game/level/ZombieGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/combat/Zombie.h"
#include "game/flow/Game.h"
#include "game/framework/TimeManager.h"
#include "game/level/Map.h"
#include "game/level/MapStep.h"
#include "game/level/ZombieSpawn.h"

#include <algorithm>

namespace Vornik {

void ZombieGroup::Fields(engine::FieldVisitor& v) {
    v("_showReferences", _showReferences);
    v("_zombieParent", _zombieParent);
    v("_debugVisual", _debugVisual);
}

void ZombieGroup::Wake() {
    if (_hasDoneAwake) return;
    VnBehaviour::Wake();
    if (engine::GameObject* d = _debugVisual.Get()) d->SetActive(false);
    _mapStepParent = gameObject()->GetComponentInParent<MapStep>();
}

void ZombieGroup::Start() {
    InitZombieGroup();
    _hasDoneAwake = true;
}

int ZombieGroup::GetNbEnemies() {
    if (_listZombies.empty() || !_hasDoneAwake) {
        // Counted at map start while the spawn point is still hidden, so this group has not woken.
        if (engine::GameObject* d = _debugVisual.Get()) d->SetActive(false);
        if (!_mapStepParent) _mapStepParent = gameObject()->GetComponentInParent<MapStep>();
        InitZombieGroup();
    }
    return static_cast<int>(_listZombies.size());
}

void ZombieGroup::InitZombieGroup() {
    if (isInit) return;
    isInit = true;
    engine::GameObject* parent = _zombieParent.Get();
    if (!parent) parent = gameObject();
    // Spawners replace themselves (appending their zombie to the parent), so walk a snapshot.
    std::vector<engine::GameObject*> children;
    for (size_t i = 0; i < parent->childCount(); ++i) children.push_back(parent->child(i));
    for (engine::GameObject* child : children) {
        if (child->IsDestroying()) continue;
        engine::GameObject* holder = child;
        // A spawner that has not woken (its spawn point was hidden first) spawns now, so the group
        // can count its zombie.
        if (ZombieSpawn* spawn = child->GetComponent<ZombieSpawn>()) {
            holder = spawn->SpawnZombies();
            if (!holder) continue;
        }
        Zombie* z = holder->GetComponentInChildren<Zombie>(true);
        if (!z) continue;
        _listZombies.emplace_back(z);
        z->OnZombieDie.AddListener(this, [this](Zombie* dead) { OnZombieDeath(dead); });
    }
    nbZombiesAlive = static_cast<int>(_listZombies.size());
    _nbCollected = nbZombiesAlive;
}

void ZombieGroup::OnZombieDeath(Zombie* zombie) {
    OnZombieDie.Invoke(zombie);
    --nbZombiesAlive;
    std::erase_if(_listZombies, [zombie](const engine::Ref<Zombie>& z) { return z.Get() == zombie || !z; });
    if (nbZombiesAlive > 0) return;

    MapStep* step = _mapStepParent.Get();
    if (!step) {
        engine::Log::Warn("ZombieGroup \"{}\" is not under a MapStep: nothing to clear",
                          gameObject()->name());
        return;
    }
    if (!step->IsLastStep) {
        step->SetIsCleared(true);
        return;
    }
    engine::Ref<MapStep> stepRef = step;
    InvokeCallback(kLastStepClearDelay, [stepRef] {
        if (MapStep* s = stepRef.Get()) s->SetIsCleared(true);
    });
    TimeManager::Set(kSlowMotionScale, kSlowMotionSeconds, TimeScaler::Type::fix,
                     TimeManager::HIGHEST_PRIORITY);
    if (Game* g = game()) {
        // The follow-up belongs to this map's run: a defeat meanwhile, then a quick return home, must
        // not let it win the next map unplayed.
        engine::Ref<Map> runMap = g->map();
        g->InvokeCallback(kLastStepWinDelay, [g, runMap] {
            if (runMap && g->map() == runMap.Get()) g->Win();
        });
    }
}

}  // namespace Vornik
