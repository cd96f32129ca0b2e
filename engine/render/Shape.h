#pragma once
#include "engine/math/Vec.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Renderer;

enum class PrimitiveType { Rect, RoundedRect, Circle, Ellipse, Polygon, Line };

// One piece of a vector sprite, in sprite units: +y is up and the origin is the sprite's pivot
// (the point its transform places). Which fields matter depends on the type.
struct ShapePrimitive {
    PrimitiveType type = PrimitiveType::Rect;
    Color color;
    std::string part;            // optional name ("head", "handL") so one part can be drawn or re-dressed
    Vec2 center;                 // rect, roundedRect, circle, ellipse
    Vec2 size;                   // rect, roundedRect: full width and height
    Vec2 radii;                  // ellipse; a circle keeps its radius in radii.x
    float cornerRadius = 0;      // roundedRect
    float rotation = 0;          // rect, roundedRect, ellipse: radians counter-clockwise about the centre
    std::vector<Vec2> points;    // polygon outline; line: its two ends
    float width = 1;             // line thickness
    std::vector<int> triangles;  // polygon: cut once at load time, three indices per triangle
    bool convex = false;         // polygon
};

// A vector sprite: primitives drawn in order, later ones on top.
struct Shape {
    std::vector<ShapePrimitive> primitives;

    bool HasPart(std::string_view part) const;
    // Bounding box in sprite units (y up: y is the bottom edge); empty for an empty shape. With
    // `part` given, of that part's primitives only.
    Rect Bounds(std::string_view part = {}) const;
};

// Reads a shape from its JSON text. `sourceName` (such as "Shapes/Hero") starts every message.
// On failure returns false, leaves `out` untouched and appends one message per problem, each
// naming the field: "Shapes/Hero: primitives[2].radius: expected a number".
bool ParseShape(const std::string& json, const std::string& sourceName, Shape& out,
                std::vector<std::string>& errors);

// Draws the shape with `transform` taking sprite units to screen pixels (it carries the flip of y
// from world to screen, and any mirroring). Colours are multiplied by `tint`. With `part` given,
// only primitives of that part are drawn.
void DrawShape(Renderer& renderer, const Shape& shape, const Affine2D& transform, Color tint = Color::White(),
               std::string_view part = {});

}  // namespace engine
