#pragma once
#include "engine/math/Vec.h"

#include <vector>

namespace engine {

// Outlines of curved shapes as point lists, cut finely enough that the flat segments stay within
// about a third of a pixel of the true curve at the size they are drawn.
namespace Outline {

// Segments for a full circle of this radius in pixels: a multiple of 4 (corners of rounded
// rectangles take a quarter each), at least 8, at most 128.
int CircleSegments(float radiusPixels);

// Appends an ellipse: `segments` points, starting on the +x radius, rotated by `rotation` radians.
void AppendEllipse(std::vector<Vec2>& out, Vec2 center, Vec2 radii, float rotation, int segments);

// Appends a rectangle with quarter-circle corners of `radius` (clamped to half the shorter side;
// 0 gives the four corners), each corner cut into `cornerSegments` pieces.
void AppendRoundedRect(std::vector<Vec2>& out, Vec2 min, Vec2 max, float radius, int cornerSegments);

}  // namespace Outline
}  // namespace engine
