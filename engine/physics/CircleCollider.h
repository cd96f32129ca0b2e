#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A circle in 2D queries and a sphere of the same radius in 3D ones. The world radius is `radius`
// times the larger of the absolute x and y world scales, so a stretched object gets the circle
// that covers it.
class CircleCollider : public Collider {
public:
    float radius = 0.5f;

    void Fields(FieldVisitor& v) override;
    void Wake() override;
    ColliderShape WorldShape() const override;
};

}  // namespace engine
