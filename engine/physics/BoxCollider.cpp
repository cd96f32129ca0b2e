/*
 * Turns the authored box size into the world-space shape used by queries, reading the object's
 * transform on every call. Wake only reports bad sizes and leaves the field unchanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("size", size);
}

void BoxCollider::Wake() {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z))
        ReportBadValue("size", "is not a finite number; the box is never hit");
    else if (size.x < 0 || size.y < 0 || size.z < 0)
        ReportBadValue("size", "has a negative component; its absolute value is used");
}

ColliderShape BoxCollider::WorldShape() const {
    const GameObject& o = *gameObject();
    const Vec3 s = o.lossyScale();
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = o.TransformPoint(center);
    // Size 2 under scale -3 gives a half extent of 3. Taking fabs of the product covers mirrored
    // scales as well as negative sizes.
    shape.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                         std::fabs(size.z * s.z) * 0.5f};
    return shape;
}

}  // namespace engine
