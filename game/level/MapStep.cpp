/*
 * Ties one stop on the path to the zombie group below its spawn point. Waking finds the group and
 * hides the spawn point, detection shows it again, and clearing is passed on to the map that the
 * game holds. Queries go through the group reference and have an answer ready for a step without a
 * group.
 */
#include "game/level/MapStep.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/scene2d/Renderer2D.h"
#include "game/flow/Game.h"
#include "game/level/Map.h"
#include "game/level/ZombieGroup.h"

namespace Vornik {

void MapStep::Fields(engine::FieldVisitor& v) {
    v("IsLastStep", IsLastStep);
    v("_showReferences", _showReferences);
    v("_debugVisual", _debugVisual);
    v("_ZombieGroupSpawnPos", _ZombieGroupSpawnPos);
}

void MapStep::Wake() {
    VnBehaviour::Wake();
    if (engine::GameObject* d = _debugVisual.Get()) d->SetActive(false);
    if (engine::GameObject* spawn = _ZombieGroupSpawnPos.Get()) {
        // A sprite on the spawn point only marks the place while authoring.
        if (auto* marker = spawn->GetComponent<engine::Renderer2D>()) marker->SetEnabled(false);
        // Has to run before InitMapStep, which sets isInit even when it finds no group and so
        // would not initialise one found later.
        _zombieGroup = spawn->GetComponentInChildren<ZombieGroup>(true);
    }
    SetIsDetected(false);
}

ZombieGroup* MapStep::zombieGroup() const {
    return _zombieGroup.Get();
}

const std::vector<engine::Ref<Zombie>>& MapStep::ListZombies() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::vector<engine::Ref<Zombie>> kNone;
    ZombieGroup* g = _zombieGroup.Get();
    return g ? g->ListZombies() : kNone;
}

bool MapStep::HasNothingToFight() const {
    ZombieGroup* g = _zombieGroup.Get();
    return !g || g->IsEmptyGroup();
}

void MapStep::InitMapStep() {
    if (isInit) return;
    isInit = true;
    if (ZombieGroup* g = _zombieGroup.Get()) g->InitZombieGroup();
}

void MapStep::SetIsCleared(bool value) {
    if (!_isCleared && value) {
        Game* g = game();
        if (Map* m = g ? g->map() : nullptr) m->NotifyStepCleared();
    }
    // Written after the notification, so code running inside NotifyStepCleared still sees this
    // step as uncleared.
    _isCleared = value;
}

void MapStep::SetIsDetected(bool value) {
    _isDetected = value;
    if (engine::GameObject* spawn = _ZombieGroupSpawnPos.Get()) spawn->SetActive(value);
}

}  // namespace Vornik
