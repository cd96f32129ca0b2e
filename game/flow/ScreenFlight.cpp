/*
 * Moves an interface object towards a goal rect with one tween from 0 to 1, then destroys the
 * object.
 */
#include "game/flow/ScreenFlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace Vornik {

void FlyToAndVanish(engine::GameObject& flier, engine::RectTransform& moving, engine::RectTransform& goal,
                    engine::Vec2 from, float seconds, engine::Ease ease) {
    moving.SetScreenPosition(from);
    engine::Ref<engine::RectTransform> movingRef = &moving;
    engine::Ref<engine::RectTransform> to = &goal;
    engine::Ref<engine::GameObject> flierRef = &flier;
    engine::World* w = &flier.world();
    // Shared by the getter and setter, which outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    engine::tween::To([progress] { return *progress; },
                      [progress, movingRef, to, from](float p) {
                          *progress = p;
                          engine::RectTransform* m = movingRef.Get();
                          engine::RectTransform* t = to.Get();
                          // An eased p of 0.25 from (0, 0) towards a goal at (100, 40) gives (25,
                          // 10). If the goal is gone the object just stops moving, and completion
                          // still destroys it.
                          if (m && t) m->SetScreenPosition(from + (t->ScreenPosition() - from) * p);
                      },
                      1.0f, seconds)
        .SetEase(ease)
        .SetTarget(&flier)
        .OnComplete([w, flierRef] {
            if (engine::GameObject* f = flierRef.Get()) w->Destroy(f);
        });
}

}  // namespace Vornik
