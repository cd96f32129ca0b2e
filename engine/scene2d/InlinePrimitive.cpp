/*
 * Turns authored primitives into drawable ones, checking each on the way. Every entry fills a
 * fresh ShapePrimitive, and only one that passes all its checks is moved to the output, so a bad
 * entry does not cost its neighbours. Polygons also have their convexity settled here, and concave
 * ones are cut into triangles.
 */
#include "engine/scene2d/InlinePrimitive.h"

#include "engine/render/Triangulate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// In PrimitiveType order, named as shape files name them.
constexpr const char* kTypeNames[] = {"rect", "roundedRect", "circle", "ellipse", "polygon", "line"};

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void InlinePrimitive::Fields(FieldVisitor& v) {
    v.NamedEnum("type", type, kTypeNames);
    v("color", color);
    v("part", part);
    v("center", center);
    v("size", size);
    v("radius", radius);
    v("radii", radii);
    v("rotation", rotation);
    v("points", points);
    v("from", from);
    v("to", to);
    v("width", width);
}

void BuildInlineShape(const std::vector<InlinePrimitive>& primitives, const std::string& owner, Shape& out,
                      std::vector<std::string>& errors) {
    constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
    // The shape is rebuilt from nothing, while errors is only appended to, so one list can gather
    // the messages of several shapes.
    out.primitives.clear();
    for (size_t i = 0; i < primitives.size(); ++i) {
        const InlinePrimitive& in = primitives[i];
        const std::string at = owner + ": primitives[" + std::to_string(i) + "].";
        bool ok = true;
        // Records a problem without leaving the loop body, so one primitive can report several
        // fields.
        auto fail = [&](const char* field, const char* message) {
            errors.push_back(at + field + ": " + message);
            ok = false;
        };

        ShapePrimitive p;
        p.type = in.type;
        p.color = {in.color.r, in.color.g, in.color.b, in.color.a};
        p.part = in.part;
        p.center = in.center;
        p.rotation = in.rotation * kDegreesToRadians;
        // These two checks run for every type, before its own fields are looked at.
        if (!Finite(in.center)) fail("center", "expected finite numbers");
        if (!std::isfinite(p.rotation)) fail("rotation", "expected a finite number");
        switch (in.type) {
            case PrimitiveType::Rect:
            case PrimitiveType::RoundedRect:
                p.size = in.size;
                if (!Finite(in.size) || in.size.x < 0 || in.size.y < 0) fail("size", "must not be negative");
                if (in.type == PrimitiveType::RoundedRect) {
                    p.cornerRadius = in.radius;
                    // Written as a negated comparison so that NaN, which fails every comparison,
                    // is rejected too.
                    if (!(in.radius >= 0)) fail("radius", "must not be negative");
                }
                break;
            case PrimitiveType::Circle:
                // A circle is stored as an ellipse with equal radii: radius 12 becomes {12, 12}.
                p.radii = {in.radius, in.radius};
                if (!(in.radius >= 0)) fail("radius", "must not be negative");
                break;
            case PrimitiveType::Ellipse:
                p.radii = in.radii;
                if (!Finite(in.radii) || in.radii.x < 0 || in.radii.y < 0)
                    fail("radii", "must not be negative");
                break;
            case PrimitiveType::Polygon:
                p.points = in.points;
                // The order matters: the geometry tests need at least three finite points, and
                // only the first failure is reported. The area test still has work after IsSimple,
                // which compares no edges of a triangle because they are all neighbours: (0, 0),
                // (1, 0), (2, 0) passes it but has zero area.
                if (p.points.size() < 3) {
                    fail("points", "expected at least three [x, y] points");
                } else if (!std::all_of(p.points.begin(), p.points.end(), Finite)) {
                    fail("points", "expected finite numbers");
                } else if (!IsSimple(p.points)) {
                    fail("points", "the outline crosses itself");
                } else if (!(std::fabs(SignedArea2(p.points)) > 0)) {
                    fail("points", "the outline has no area");
                } else {
                    p.convex = IsConvex(p.points);
                    // The result is not read because the point count and the outline were checked
                    // above. A concave outline of six points yields at most four triangles, or
                    // twelve indices.
                    if (!p.convex) TriangulatePolygon(p.points, p.triangles);
                }
                break;
            case PrimitiveType::Line:
                p.points = {in.from, in.to};
                p.width = in.width;
                if (!Finite(in.from) || !Finite(in.to)) fail("from", "expected finite numbers");
                if (!(in.width >= 0)) fail("width", "must not be negative");
                break;
        }
        // Skipped entries leave no gap: if primitives[1] fails, primitives[2] lands at output
        // position 1. Messages therefore use the input index.
        if (ok) out.primitives.push_back(std::move(p));
    }
}

}  // namespace engine
