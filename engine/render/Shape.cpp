/*
 * Loads vector shapes from JSON and draws them through the renderer. Parsing checks each primitive
 * against a table of allowed fields, gathers the problems found as messages, and hands over a
 * shape only when there were none. Concave polygons are cut into triangles at load time, so
 * drawing only has to transform points and reuse the stored indices. Drawing builds an outline for
 * each primitive in shape units, maps it to the screen and passes it to a convex or an indexed
 * fill. Bounds are computed in shape units, before any drawing transform.
 */
#include "engine/render/Shape.h"

#include "engine/core/JsonParse.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Triangulate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace engine {
namespace {

using nlohmann::json;

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// One row of the field rules for a primitive type. A field in neither list, and not one of the
// common ones, is reported as unknown; supporting a new field means listing it here and reading it
// in ReadPrimitive.
struct TypeInfo {
    std::string_view name;
    PrimitiveType type;
    std::initializer_list<std::string_view> required;
    std::initializer_list<std::string_view> optional;
};

// Every primitive may also carry "type", "color" (required) and "part".
const TypeInfo kTypes[] = {
    {"rect", PrimitiveType::Rect, {"center", "size"}, {"rotation"}},
    {"roundedRect", PrimitiveType::RoundedRect, {"center", "size", "radius"}, {"rotation"}},
    {"circle", PrimitiveType::Circle, {"center", "radius"}, {}},
    {"ellipse", PrimitiveType::Ellipse, {"center", "radii"}, {"rotation"}},
    {"polygon", PrimitiveType::Polygon, {"points"}, {}},
    {"line", PrimitiveType::Line, {"from", "to"}, {"width"}},
};

std::string TypeNames() {
    std::string names;
    for (const auto& t : kTypes) names += (names.empty() ? "\"" : ", \"") + std::string(t.name) + "\"";
    return names;
}

// Collects the problems of one file; each message names the field it is about.
class Reader {
public:
    // Keeps references only, so the source name and the error list must outlive the reader. The
    // failed flag starts clear even if the list already holds messages from elsewhere.
    Reader(const std::string& source, std::vector<std::string>& errors) : _source(source), _errors(errors) {}

    void Fail(const std::string& field, const std::string& message) {
        _errors.push_back(_source + ": " + field + ": " + message);
        _failed = true;
    }
    bool Failed() const { return _failed; }

    bool Number(const json& j, const std::string& field, float& out) {
        if (!j.is_number()) {
            Fail(field, "expected a number");
            return false;
        }
        double v = j.get<double>();
        if (!std::isfinite(v)) {
            Fail(field, "expected a finite number");
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
    // Zero is accepted. On a negative value the output has already been overwritten, so callers
    // must go by the result.
    bool NonNegative(const json& j, const std::string& field, float& out) {
        if (!Number(j, field, out)) return false;
        if (out < 0) {
            Fail(field, "must not be negative");
            return false;
        }
        return true;
    }
    // Stops at the first bad coordinate, so a point with two bad values yields one message, about
    // [0].
    bool Point(const json& j, const std::string& field, Vec2& out) {
        if (!j.is_array() || j.size() != 2) {
            Fail(field, "expected [x, y]");
            return false;
        }
        return Number(j[0], field + "[0]", out.x) && Number(j[1], field + "[1]", out.y);
    }
    bool Extent(const json& j, const std::string& field, Vec2& out) {
        if (!j.is_array() || j.size() != 2) {
            Fail(field, "expected [width, height]");
            return false;
        }
        return NonNegative(j[0], field + "[0]", out.x) && NonNegative(j[1], field + "[1]", out.y);
    }
    bool Colour(const json& j, const std::string& field, Color& out) {
        // The type test has to come first, since get<std::string>() throws on a value that is not
        // a string.
        if (!j.is_string() || !Color::FromHex(j.get<std::string>(), out)) {
            Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return false;
        }
        return true;
    }

private:
    const std::string& _source;
    std::vector<std::string>& _errors;
    bool _failed = false;
};

// Reads one primitive, with `at` as its path in messages, such as "primitives[2]". Without a
// usable type it gives up at once, because the type decides which fields are legal. After that it
// carries on past errors to report as many as it can, and appends the primitive even when fields
// were bad; ParseShape then discards the whole shape.
void ReadPrimitive(Reader& r, const json& j, const std::string& at, Shape& shape) {
    if (!j.is_object()) {
        r.Fail(at, "expected an object");
        return;
    }
    auto typeField = j.find("type");
    if (typeField == j.end() || !typeField->is_string()) {
        r.Fail(at + ".type", "expected one of " + TypeNames());
        return;
    }
    const TypeInfo* info = nullptr;
    for (const auto& t : kTypes)
        if (t.name == typeField->get<std::string>()) info = &t;
    if (!info) {
        r.Fail(at + ".type",
               "unknown type \"" + typeField->get<std::string>() + "\"; expected one of " + TypeNames());
        return;
    }

    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool known = key == "type" || key == "color" || key == "part" ||
                     std::find(info->required.begin(), info->required.end(), key) != info->required.end() ||
                     std::find(info->optional.begin(), info->optional.end(), key) != info->optional.end();
        if (!known) r.Fail(at + "." + key, "unknown field for a " + std::string(info->name));
    }
    for (std::string_view key : info->required)
        if (!j.contains(key)) r.Fail(at + "." + std::string(key), "missing");
    if (!j.contains("color")) r.Fail(at + ".color", "missing");

    ShapePrimitive p;
    p.type = info->type;
    // Absent fields were reported above, so here they are just skipped. The contains() guards are
    // required: operator[] on a const json with a missing key is undefined behaviour.
    if (j.contains("color")) r.Colour(j["color"], at + ".color", p.color);
    if (j.contains("part")) {
        if (j["part"].is_string())
            p.part = j["part"].get<std::string>();
        else
            r.Fail(at + ".part", "expected a string");
    }
    if (j.contains("center")) r.Point(j["center"], at + ".center", p.center);
    if (j.contains("size")) r.Extent(j["size"], at + ".size", p.size);
    // Files give degrees and the rest of the code uses radians: 90 becomes about 1.571.
    if (j.contains("rotation") && r.Number(j["rotation"], at + ".rotation", p.rotation))
        p.rotation *= kDegreesToRadians;

    switch (p.type) {
        case PrimitiveType::RoundedRect:
            if (j.contains("radius")) r.NonNegative(j["radius"], at + ".radius", p.cornerRadius);
            break;
        case PrimitiveType::Circle:
            if (j.contains("radius") && r.NonNegative(j["radius"], at + ".radius", p.radii.x))
                p.radii.y = p.radii.x;
            break;
        case PrimitiveType::Ellipse:
            if (j.contains("radii")) r.Extent(j["radii"], at + ".radii", p.radii);
            break;
        case PrimitiveType::Polygon: {
            // A missing list becomes a null value, which is not an array, so neither branch below
            // runs and "missing" stays the only message.
            const json& pts = j.contains("points") ? j["points"] : json();
            if (j.contains("points") && (!pts.is_array() || pts.size() < 3)) {
                r.Fail(at + ".points", "expected at least three [x, y] points");
            } else if (pts.is_array()) {
                bool ok = true;
                for (size_t i = 0; i < pts.size(); ++i) {
                    Vec2 v;
                    // Point stands before `ok` so that it still runs after an earlier failure and
                    // every bad point gets its own message.
                    ok = r.Point(pts[i], at + ".points[" + std::to_string(i) + "]", v) && ok;
                    p.points.push_back(v);
                }
                // The geometry tests need real coordinates, so they wait until all points have
                // been read. Only an outline that passes them and is not convex gets triangles, as
                // DrawShape fills convex ones directly.
                if (ok) {
                    p.convex = IsConvex(p.points);
                    if (!IsSimple(p.points))
                        r.Fail(at + ".points", "the outline crosses itself");
                    else if (std::fabs(SignedArea2(p.points)) <= 0)
                        r.Fail(at + ".points", "the outline has no area");
                    else if (!p.convex)
                        TriangulatePolygon(p.points, p.triangles);
                }
            }
            break;
        }
        case PrimitiveType::Line: {
            Vec2 a, b;
            if (j.contains("from")) r.Point(j["from"], at + ".from", a);
            if (j.contains("to")) r.Point(j["to"], at + ".to", b);
            // A line holds exactly two points, even when an end was bad; DrawShape indexes both
            // without checking.
            p.points = {a, b};
            if (j.contains("width")) r.NonNegative(j["width"], at + ".width", p.width);
            break;
        }
        default:
            break;
    }
    shape.primitives.push_back(std::move(p));
}

}  // namespace

// Compares names exactly. An empty name matches primitives without a part, whereas in Bounds and
// DrawShape it selects everything.
bool Shape::HasPart(std::string_view part) const {
    return std::any_of(primitives.begin(), primitives.end(),
                       [&](const ShapePrimitive& p) { return p.part == part; });
}

Rect Shape::Bounds(std::string_view part) const {
    bool any = false;
    Vec2 lo, hi;
    auto add = [&](Vec2 v) {
        // The first point seeds both corners; otherwise the box would wrongly stretch to include
        // the origin.
        if (!any) lo = hi = v;
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
        any = true;
    };
    for (const auto& p : primitives) {
        if (!part.empty() && p.part != part) continue;
        switch (p.type) {
            case PrimitiveType::Rect:
            case PrimitiveType::RoundedRect: {
                // The rotated box's extent: |cos| and |sin| spread each half-side over both axes.
                float cs = std::fabs(std::cos(p.rotation)), sn = std::fabs(std::sin(p.rotation));
                // A 4 by 2 box turned by 90 degrees has cs 0 and sn 1, giving half-sides 1 and 2,
                // so it covers 2 by 4. Rounded corners are measured as if square.
                Vec2 half{(p.size.x * cs + p.size.y * sn) * 0.5f, (p.size.x * sn + p.size.y * cs) * 0.5f};
                add(p.center - half);
                add(p.center + half);
                break;
            }
            case PrimitiveType::Circle:
            case PrimitiveType::Ellipse: {
                float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
                // The exact half-extent of a rotated ellipse: radii 3 and 1 turned by 90 degrees
                // give 1 and 3. The signs of cs and sn drop out because hypot squares them.
                Vec2 half{std::hypot(p.radii.x * cs, p.radii.y * sn),
                          std::hypot(p.radii.x * sn, p.radii.y * cs)};
                add(p.center - half);
                add(p.center + half);
                break;
            }
            case PrimitiveType::Polygon:
                for (Vec2 v : p.points) add(v);
                break;
            case PrimitiveType::Line: {
                // Half the width is added on both axes whatever the line's direction, so the box
                // can exceed what is drawn. A line from (0,0) to (10,0) of width 2 is bounded by x
                // -1 to 11, though its ends are cut at 0 and 10.
                Vec2 pad{p.width * 0.5f, p.width * 0.5f};
                for (Vec2 v : p.points) {
                    add(v - pad);
                    add(v + pad);
                }
                break;
            }
        }
    }
    // With no matching primitive, the result is a default Rect.
    return any ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
}

bool ParseShape(const std::string& text, const std::string& sourceName, Shape& out,
                std::vector<std::string>& errors) {
    Reader r(sourceName, errors);
    json doc;
    if (std::string what; !ParseJson(text, doc, &what)) {
        // Drops a leading bracketed identifier such as nlohmann puts before its messages: "[x]
        // bad" has the cut at 2 and keeps "bad".
        size_t cut = what.find("] ");
        errors.push_back(sourceName +
                         ": not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
        return false;
    }
    if (!doc.is_object()) {
        r.Fail("(top)", "expected an object with \"primitives\"");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "primitives" && it.key() != "name") r.Fail(it.key(), "unknown field");
    if (doc.contains("name") && !doc["name"].is_string()) r.Fail("name", "expected a string");

    Shape shape;
    auto prims = doc.find("primitives");
    if (prims == doc.end()) {
        r.Fail("primitives", "missing");
    } else if (!prims->is_array()) {
        r.Fail("primitives", "expected an array");
    } else {
        for (size_t i = 0; i < prims->size(); ++i)
            ReadPrimitive(r, (*prims)[i], "primitives[" + std::to_string(i) + "]", shape);
    }
    // `out` is assigned only after a clean read, so on failure the caller keeps its previous
    // shape. An empty primitives array is accepted.
    if (r.Failed()) return false;
    out = std::move(shape);
    return true;
}

void DrawShape(Renderer& renderer, const Shape& shape, const Affine2D& transform, Color tint,
               std::string_view part) {
    // A fully transparent tint would make no visible mark, so the outlines are not even built.
    if (!renderer.IsOpen() || tint.a <= 0) return;
    static std::vector<Vec2> points;  // scratch: the engine draws from one thread
    const float scale = transform.MaxScale();
    for (const auto& p : shape.primitives) {
        if (!part.empty() && p.part != part) continue;
        Color color = p.color * tint;
        if (color.a <= 0) continue;
        points.clear();
        // Curves are cut by their size on screen, so a zoomed sprite stays round.
        Affine2D local = transform * Affine2D::Translation(p.center) * Affine2D::Rotation(p.rotation);
        switch (p.type) {
            case PrimitiveType::Rect:
            case PrimitiveType::RoundedRect: {
                Vec2 half = p.size * 0.5f;
                float radius = p.type == PrimitiveType::RoundedRect ? p.cornerRadius : 0;
                // Each corner is a quarter circle and takes a quarter of the segments: 32 for the
                // full circle gives 8 per corner.
                int corner = Outline::CircleSegments(radius * scale) / 4;
                Outline::AppendRoundedRect(points, -half, half, radius, corner);
                break;
            }
            case PrimitiveType::Circle:
            case PrimitiveType::Ellipse:
                if (p.radii.x <= 0 || p.radii.y <= 0) continue;
                Outline::AppendEllipse(points, {}, p.radii, 0,
                                       Outline::CircleSegments(std::max(p.radii.x, p.radii.y) * scale));
                break;
            case PrimitiveType::Polygon:
                // Polygon and line points are already in shape coordinates, so the centre and
                // rotation in `local` are replaced by the plain transform. The other outlines are
                // built around the origin, then rotated, then moved to their centre.
                local = transform;
                points = p.points;
                break;
            case PrimitiveType::Line: {
                local = transform;
                Vec2 d = p.points[1] - p.points[0];
                float len = d.Length();
                // Skipping a zero length also protects the division by `len` below.
                if (len <= 0 || p.width <= 0) continue;
                // The normal is scaled to half the width: for d (10,0) and width 2 it is (0,1), so
                // the quad spans one unit either side of the line.
                Vec2 n = Vec2{-d.y, d.x} * (p.width * 0.5f / len);
                points = {p.points[0] + n, p.points[1] + n, p.points[1] - n, p.points[0] - n};
                break;
            }
        }
        for (Vec2& v : points) v = local.Apply(v);
        // The stored triangles index the polygon's points by position, so the copy in `points`
        // must keep their order and count. Everything else is convex, and an affine transform
        // keeps it so.
        if (p.type == PrimitiveType::Polygon && !p.convex)
            renderer.FillIndexed(points, p.triangles, color);
        else
            renderer.FillConvexPolygon(points, color);
    }
}

}  // namespace engine
