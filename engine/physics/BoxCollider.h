#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An axis-aligned box: `size` is its full extent along x, y and z in the object's local units.
class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();

    void Fields(FieldVisitor& v) override;
    void Wake() override;
    ColliderShape WorldShape() const override;
};

}  // namespace engine
