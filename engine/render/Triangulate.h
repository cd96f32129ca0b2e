#pragma once
#include "engine/math/Vec.h"

#include <span>
#include <vector>

namespace engine {

// Twice the signed area of a polygon: positive when its points run counter-clockwise in a y-up
// frame (clockwise on a y-down screen).
float SignedArea2(std::span<const Vec2> polygon);

bool IsConvex(std::span<const Vec2> polygon);
// No two edges meet except neighbours at their shared corner. O(n²): for outlines of a few dozen
// points, as content authors them.
bool IsSimple(std::span<const Vec2> polygon);

// Cuts a simple polygon (convex or concave, either winding, no holes) into triangles by ear
// clipping, appending index triples into `polygon` to `indices`. Returns false when the outline
// is not simple (see IsSimple) or has fewer than three points; the triangles appended for an
// outline that is not simple still cover it as well as they can, so it draws something visible.
bool TriangulatePolygon(std::span<const Vec2> polygon, std::vector<int>& indices);

}  // namespace engine
