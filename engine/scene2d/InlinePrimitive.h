#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vec.h"
#include "engine/render/Shape.h"

#include <string>
#include <vector>

namespace engine {

// One primitive written straight into a ShapeRenderer's "primitives" list, with the fields and
// units of a shape file's primitives (sprite units, y up, angles in degrees), so a small effect
// needs no file of its own:
//   { "type": "circle", "center": [0, 0], "radius": 12, "color": "#FFD54A" }
// Fields a type does not use are ignored.
struct InlinePrimitive {
    PrimitiveType type = PrimitiveType::Rect;
    Rgba color;
    std::string part;
    Vec2 center;
    Vec2 size;
    float radius = 0;  // circle; corner radius of a roundedRect
    Vec2 radii;        // ellipse
    float rotation = 0;
    std::vector<Vec2> points;  // polygon
    Vec2 from, to;             // line
    float width = 1;           // line

    void Fields(FieldVisitor& v);
};

// Builds a drawable shape from inline primitives. A primitive that cannot be drawn (a negative
// size, a polygon with fewer than three points, no area or crossing edges) is left out and
// described in `errors` as "<owner>: primitives[i].<field>: ..."; the rest are kept.
void BuildInlineShape(const std::vector<InlinePrimitive>& primitives, const std::string& owner, Shape& out,
                      std::vector<std::string>& errors);

}  // namespace engine
