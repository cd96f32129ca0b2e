/*
 * Turns what lies ahead of a fighter into a character state and a target speed for the ground,
 * once per frame. The hero holds a step until it is cleared or passed while empty, and meanwhile a
 * ray decides between fighting with the ground stopped and rolling on. Without such a step it
 * walks and searches again. Allies take step and state from the hero and leave the map's speed
 * alone.
 */
#include "game/level/CharacterMovement.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/combat/AnimType.h"
#include "game/combat/Character.h"
#include "game/combat/CharacterAnimator.h"
#include "game/combat/Weapon.h"
#include "game/flow/Game.h"
#include "game/level/Map.h"
#include "game/level/MapStep.h"
#include "game/progression/Player.h"

#include <algorithm>

namespace Vornik {

namespace {
const uint32_t kMapStepMask = engine::LayerBit(engine::LayerFromName("MapStep"));
const uint32_t kEnemyMask = engine::LayerBit(engine::LayerFromName("Enemy"));
}  // namespace

MapStep* CharacterMovement::nextStep() const {
    return _nextStep.Get();
}

void CharacterMovement::Wake() {
    VnBehaviour::Wake();
    _characterParent = gameObject()->GetComponent<Character>();
}

void CharacterMovement::Update() {
    Character* self = _characterParent.Get();
    Player* p = player();
    Character* hero = p ? p->character.Get() : nullptr;
    if (!self || !hero) return;
    Game* g = game();
    Map* map = g ? g->map() : nullptr;

    if (!self->isMainCharacter) {
        CharacterMovement* heroMovement = hero->characterMovement();
        _nextStep = heroMovement ? heroMovement->nextStep() : nullptr;
        // An ally that updates before the hero in a frame copies the hero's state from the frame
        // before.
        self->SetCharacterState(hero->state());
    } else if (hero->isDead()) {
        // A dead hero drives nothing: the defeat stopped the ground and it stays stopped.
        return;
    } else if (MapStep* step = _nextStep.Get(); step && !step->IsCleared() && !IsPassedAndEmpty(*step)) {
        // An unarmed hero gets a ray of length 0.
        Weapon* weapon = self->GetWeapon();
        const float range = weapon ? weapon->attackRange : 0;
        const engine::Vec2 origin = self->gameObject()->position().XY() + kRayOffset;
        if (world().Service<engine::Physics>().RaycastAny(origin, {1, 0}, range, kEnemyMask)) {
            self->SetCharacterState(CharacterState::Fight);
            if (map) map->ChangeSpeed(0);
        } else if (map) {
            // Only the ground is told to roll here; the character's state stays as it was.
            map->ChangeSpeed(1);
        }
    } else {
        // Runs each frame until a step is found. The ray is not cast in this branch, so a step
        // found now is first tested for enemies on the next update.
        SearchForNextStep();
        self->SetCharacterState(CharacterState::Walk);
        if (map) map->ChangeSpeed(1);
    }

    // Tests the hero's state, not this fighter's, after the branches above have updated it.
    if (hero->state() == CharacterState::Walk)
        if (CharacterAnimator* a = self->characterAnimator()) a->SetAnim(AnimType::Walk, true, 0);
}

bool CharacterMovement::IsPassedAndEmpty(const MapStep& step) const {
    // A step without zombies is never cleared; once behind the fighter it would hold the hero on it
    // for good, so it is left behind like a cleared one.
    return step.HasNothingToFight() && step.gameObject()->position().x <= gameObject()->position().x;
}

void CharacterMovement::SearchForNextStep() {
    _nextStep = CheckForNextStep();
    if (MapStep* s = _nextStep.Get()) s->SetIsDetected(true);
}

MapStep* CharacterMovement::CheckForNextStep() {
    // For a fighter at x 0 the box spans x 2 to 4. The results land in _hits, whose storage is
    // kept between searches.
    world().Service<engine::Physics>().OverlapBox(gameObject()->position() + kSearchOffset,
                                                  kSearchHalfExtents, kMapStepMask, _hits);
    // Puts the leftmost step first, so the loop below returns the nearest one whatever order the
    // physics query reports.
    std::stable_sort(_hits.begin(), _hits.end(), [](const engine::Collider* a, const engine::Collider* b) {
        return a->gameObject()->position().x < b->gameObject()->position().x;
    });
    for (engine::Collider* c : _hits) {
        MapStep* s = c->gameObject()->GetComponent<MapStep>();
        // The limit is the world's x 0, not the fighter's position, and it tests the step object's
        // origin: a collider can reach into the box while its step is already at or behind 0.
        if (s && !s->IsCleared() && s->gameObject()->position().x > 0) return s;
    }
    return nullptr;
}

}  // namespace Vornik
