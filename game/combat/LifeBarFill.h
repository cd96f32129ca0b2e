#pragma once

namespace engine {
class GameObject;
}

namespace Vornik {

// A life bar's fill, 0..1. On a screen-space Image it is the fill amount; on a world sprite (a bar
// drawn under the fighter) it is the object's x scale, the sprite being drawn from its left end.
class LifeBarFill {
public:
    static float Get(const engine::GameObject* fill);
    static void Set(engine::GameObject* fill, float amount);
    // Eases the bar to `amount`; after rapid calls it ends on the latest value.
    static void TweenTo(engine::GameObject* fill, float amount, float duration);
};

}  // namespace Vornik
