/*
 * Cuts convex outlines by the slices of a radial fill and passes what remains to the renderer.
 * RadialWedges turns a fill amount into up to four wedges of two half planes, and Cut clips an
 * outline against both planes of one wedge after another. DrawShapeRadial builds outlines in
 * sprite units and maps them to the screen before cutting, so the centre and wedges are in screen
 * pixels, y down. The scratch vectors are overwritten along the way and must be distinct from each
 * other and from the outline.
 */
#include "engine/ui/UiGeometry.h"

#include "engine/render/Affine2D.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace UiGeometry {
namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
constexpr Vec2 kOrigins[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // bottom, right, top, left (y down)

// Turning by a positive angle in y-down coordinates looks clockwise on screen.
Vec2 Turn(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Slices are filled one by one because their union need not be convex, as with a three-quarter
// fill. `a` holds the result of the first plane and is the input for `b`; fewer than three points
// enclose no area and are skipped.
void Cut(Renderer& renderer, std::span<const Vec2> outline, Vec2 center, const Wedge* wedges, int wedgeCount,
         Color color, std::vector<Vec2>& a, std::vector<Vec2>& b) {
    for (int i = 0; i < wedgeCount; ++i) {
        ClipHalfPlane(outline, center, wedges[i].n1, a);
        if (a.size() < 3) continue;
        ClipHalfPlane(a, center, wedges[i].n2, b);
        if (b.size() >= 3) renderer.FillConvexPolygon(b, color);
    }
}

}  // namespace

// An amount of 0.375 sweeps 135 degrees, giving one slice of 90 and one of 45. Counter-clockwise
// fills start 135 degrees back and use the same clockwise slices, ending at the origin direction.
// `out` needs room for four wedges.
int RadialWedges(float amount, int origin, bool clockwise, Wedge out[4]) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return 0;
    const Vec2 o = kOrigins[std::clamp(origin, 0, 3)];
    const float sweep = amount * 4 * kQuarterTurn;
    const float first = clockwise ? 0 : -sweep;  // slices always turn clockwise from here
    int n = 0;
    // The tolerance keeps a rounding remainder from becoming an extra sliver, and the bound on `n`
    // protects the array.
    for (float done = 0; done < sweep - 1e-6f && n < 4; ++n) {
        const float step = std::min(kQuarterTurn, sweep - done);
        const Vec2 u = Turn(o, first + done), v = Turn(o, first + done + step);
        // Both normals point into the slice. From the bottom, u = (0, 1) and a full quarter gives
        // v = (-1, 0), so the normals are (-1, 0) and (0, 1): the lower left quarter. Slices must
        // stay under a half turn for two half planes to describe them.
        out[n] = {{-u.y, u.x}, {v.y, -v.x}};
        done += step;
    }
    return n;
}

// Walks the edges starting with the closing one, from last point to first. `out` is cleared before
// `in` is read, so they must not share storage. The normal may have any non-zero length, since
// just the signs and ratios of the distances matter.
void ClipHalfPlane(std::span<const Vec2> in, Vec2 origin, Vec2 normal, std::vector<Vec2>& out) {
    out.clear();
    const size_t n = in.size();
    if (n == 0) return;
    auto side = [&](Vec2 p) { return (p - origin).Dot(normal); };
    Vec2 prev = in[n - 1];
    float prevSide = side(prev);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 cur = in[i];
        const float curSide = side(cur);
        if ((curSide >= 0) != (prevSide >= 0)) {
            // Sides of 3 and -1 put the crossing at t = 0.75 along the edge. The two sides lie on
            // different sides of the test, so the divisor cannot be zero.
            const float t = prevSide / (prevSide - curSide);
            out.push_back(prev + (cur - prev) * t);
        }
        // Points exactly on the line count as inside.
        if (curSide >= 0) out.push_back(cur);
        prev = cur;
        prevSide = curSide;
    }
}

void FillConvexRadial(Renderer& renderer, std::span<const Vec2> outline, Vec2 center, const Wedge* wedges,
                      int wedgeCount, Color color, std::vector<Vec2>& scratchA, std::vector<Vec2>& scratchB) {
    Cut(renderer, outline, center, wedges, wedgeCount, color, scratchA, scratchB);
}

void DrawShapeRadial(Renderer& renderer, const Shape& shape, const Affine2D& transform, Color tint, Vec2 center,
                     const Wedge* wedges, int wedgeCount, std::vector<Vec2>& points, std::vector<Vec2>& scratchA,
                     std::vector<Vec2>& scratchB) {
    // Curves are built in sprite units but seen in pixels, so segment counts use the radius times
    // this scale.
    const float scale = transform.MaxScale();
    auto toScreen = [&](size_t from) {
        for (size_t i = from; i < points.size(); ++i) points[i] = transform.Apply(points[i]);
    };
    auto rotateAbout = [&](Vec2 c, float radians) {
        if (radians == 0) return;
        // Sprite units are y up: a positive angle is counter-clockwise there.
        const float cs = std::cos(radians), sn = std::sin(radians);
        for (Vec2& p : points) {
            const Vec2 d = p - c;
            p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
        }
    };
    for (const ShapePrimitive& p : shape.primitives) {
        const Color color = p.color * tint;
        if (color.a <= 0) continue;
        points.clear();
        switch (p.type) {
            case PrimitiveType::Rect:
            case PrimitiveType::RoundedRect: {
                const Vec2 h = p.size * 0.5f;
                const float radius = p.type == PrimitiveType::RoundedRect ? p.cornerRadius : 0;
                Outline::AppendRoundedRect(points, p.center - h, p.center + h, radius,
                                           std::max(1, Outline::CircleSegments(radius * scale) / 4));
                rotateAbout(p.center, p.rotation);
                break;
            }
            case PrimitiveType::Circle:
            case PrimitiveType::Ellipse: {
                // A circle takes its radius from x alone, and its rotation is dropped because it
                // would not show.
                const Vec2 radii = p.type == PrimitiveType::Circle ? Vec2{p.radii.x, p.radii.x} : p.radii;
                Outline::AppendEllipse(points, p.center, radii, p.type == PrimitiveType::Circle ? 0 : p.rotation,
                                       Outline::CircleSegments(std::max(radii.x, radii.y) * scale));
                break;
            }
            case PrimitiveType::Line: {
                // Leaving `points` empty makes the size check after the switch skip the primitive.
                if (p.points.size() < 2) break;
                const Vec2 a = p.points[0], b = p.points[1];
                // Half the width goes to either side of the segment: a line of width 4 extends 2
                // units each way.
                const Vec2 side = Vec2{-(b - a).y, (b - a).x}.Normalized() * (p.width * 0.5f);
                points = {a + side, b + side, b - side, a - side};
                break;
            }
            case PrimitiveType::Polygon: {
                if (p.convex || p.triangles.size() < 3) {
                    points = p.points;
                    break;
                }
                // A concave outline goes piece by piece through its triangles.
                for (size_t t = 0; t + 2 < p.triangles.size(); t += 3) {
                    points.clear();
                    for (size_t k = 0; k < 3; ++k) {
                        const int idx = p.triangles[t + k];
                        // An index out of range drops its corner, and the triangle is then skipped
                        // for having fewer than three.
                        if (idx >= 0 && static_cast<size_t>(idx) < p.points.size()) points.push_back(p.points[idx]);
                    }
                    if (points.size() < 3) continue;
                    toScreen(0);
                    Cut(renderer, points, center, wedges, wedgeCount, color, scratchA, scratchB);
                }
                // The triangles are already drawn, so emptying the list keeps the shared cut below
                // from drawing the last one twice.
                points.clear();
                break;
            }
        }
        if (points.size() < 3) continue;
        toScreen(0);
        Cut(renderer, points, center, wedges, wedgeCount, color, scratchA, scratchB);
    }
}

}  // namespace UiGeometry
}  // namespace engine
