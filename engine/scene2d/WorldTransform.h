#pragma once
#include "engine/math/Vec.h"
#include "engine/render/Affine2D.h"

namespace engine {

class GameObject;
struct Transform;

// A transform as a matrix from the object's space to its parent's: scale, then the z rotation
// (degrees in the transform, counter-clockwise with y up), then the position.
Affine2D LocalMatrix(const Transform& transform);

// The object's space to world space, by composing the local matrices up the parent chain. This is
// what drawing uses: a child rotated inside a mirrored parent turns the mirrored way, so a fighter
// facing left (x scale −1) raises its arm exactly as it does facing right. GameObject::TransformPoint
// multiplies scales and adds angles instead; the two agree whenever no rotated object sits under a
// mirrored or unevenly scaled one.
Affine2D ObjectToWorld(const GameObject& object);

// The axis-aligned box around a box carried through the map (all four corners).
Rect TransformedBounds(const Affine2D& m, const Rect& box);

}  // namespace engine
