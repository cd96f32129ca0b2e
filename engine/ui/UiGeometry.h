#pragma once
#include "engine/math/Vec.h"
#include "engine/render/Color.h"

#include <span>
#include <vector>

namespace engine {

class Renderer;
struct Shape;
struct Affine2D;

// Cutting convex outlines for partly filled images.
namespace UiGeometry {

// One slice of a radial fill, at most a quarter turn: the points p with
// dot(p - center, n1) >= 0 and dot(p - center, n2) >= 0.
struct Wedge {
    Vec2 n1, n2;
};

// The slices covering `amount` (0..1) of a full turn around the centre, starting from `origin`
// (0 bottom, 1 right, 2 top, 3 left) and turning clockwise on screen unless told otherwise.
// Returns how many of the four slots were filled.
int RadialWedges(float amount, int origin, bool clockwise, Wedge out[4]);

// Keeps the part of a convex outline on the positive side of the line through `origin` with
// normal `normal`. `out` is overwritten.
void ClipHalfPlane(std::span<const Vec2> in, Vec2 origin, Vec2 normal, std::vector<Vec2>& out);

// Fills the part of a convex outline inside the radial fill.
void FillConvexRadial(Renderer& renderer, std::span<const Vec2> outline, Vec2 center, const Wedge* wedges,
                      int wedgeCount, Color color, std::vector<Vec2>& scratchA, std::vector<Vec2>& scratchB);

// Draws a sprite cut by a radial fill around `center` (screen pixels): each primitive is turned
// into convex pieces and cut like a plain outline.
void DrawShapeRadial(Renderer& renderer, const Shape& shape, const Affine2D& transform, Color tint,
                     Vec2 center, const Wedge* wedges, int wedgeCount, std::vector<Vec2>& points,
                     std::vector<Vec2>& scratchA, std::vector<Vec2>& scratchB);

}  // namespace UiGeometry
}  // namespace engine
