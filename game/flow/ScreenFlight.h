#pragma once
#include "engine/math/Vec.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Vornik {

// Flies an interface object from a screen point to another rect (a counter of the HUD) and
// destroys it on arrival. The goal is read at every step, so a counter that moves while the
// object flies is still where it lands; the flight dies with the object or its goal.
void FlyToAndVanish(engine::GameObject& flier, engine::RectTransform& moving, engine::RectTransform& goal,
                    engine::Vec2 from, float seconds, engine::Ease ease);

}  // namespace Vornik
