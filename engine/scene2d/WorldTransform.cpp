/*
 * Builds 2D matrices from object transforms and finds the boxes around what they map. Only x, y
 * and the rotation about z take part.
 */
#include "engine/scene2d/WorldTransform.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <numbers>

namespace engine {

Affine2D LocalMatrix(const Transform& transform) {
    constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
    return Affine2D::TRS(transform.localPosition.XY(), transform.localEulerAngles.z * kDegreesToRadians,
                         transform.localScale.XY());
}

Affine2D ObjectToWorld(const GameObject& object) {
    Affine2D m = LocalMatrix(object.transform());
    // Each parent goes on the left, so a point passes through the object's own matrix first and
    // the root's last.
    for (const GameObject* p = object.parent(); p; p = p->parent()) m = LocalMatrix(p->transform()) * m;
    return m;
}

// Any corner can become the extreme one after a rotation, so all four are mapped: a 1 by 1 box
// turned 45 degrees gets bounds about 1.41 on each side.
Rect TransformedBounds(const Affine2D& m, const Rect& box) {
    const Vec2 corners[4] = {m.Apply({box.x, box.y}), m.Apply({box.x + box.w, box.y}),
                             m.Apply({box.x, box.y + box.h}), m.Apply({box.x + box.w, box.y + box.h})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
