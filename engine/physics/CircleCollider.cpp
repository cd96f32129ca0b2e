/*
 * Turns the authored radius into a world-space circle, reading the object's transform on every
 * call; Wake only reports bad values.
 */
#include "engine/physics/CircleCollider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius);
}

void CircleCollider::Wake() {
    // Tested first because NaN would pass the negative check unnoticed.
    if (!std::isfinite(radius))
        ReportBadValue("radius", "is not a finite number; the circle is never hit");
    else if (radius < 0)
        ReportBadValue("radius", "is negative; its absolute value is used");
}

ColliderShape CircleCollider::WorldShape() const {
    const GameObject& o = *gameObject();
    const Vec3 s = o.lossyScale();
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Circle;
    shape.center = o.TransformPoint(center);
    // Radius 0.5 under scale (2, -3, 9) gives 1.5: z scale plays no part.
    shape.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    return shape;
}

}  // namespace engine
