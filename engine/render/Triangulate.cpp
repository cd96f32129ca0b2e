#include "engine/render/Triangulate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inclusive of the edges, so a vertex lying on the candidate ear's border blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
    bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos);
}

int Sign(float v) {
    return (v > 0) - (v < 0);
}

bool OnSegment(Vec2 p, Vec2 a, Vec2 b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether segments ab and cd share any point, touching included.
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    int d1 = Sign(Cross(a, b, c)), d2 = Sign(Cross(a, b, d)), d3 = Sign(Cross(c, d, a)),
        d4 = Sign(Cross(c, d, b));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && OnSegment(c, a, b)) || (d2 == 0 && OnSegment(d, a, b)) ||
           (d3 == 0 && OnSegment(a, c, d)) || (d4 == 0 && OnSegment(b, c, d));
}

}  // namespace

bool IsSimple(std::span<const Vec2> polygon) {
    size_t n = polygon.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsMeet(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n]))
                return false;
        }
    }
    return true;
}

float SignedArea2(std::span<const Vec2> polygon) {
    float area = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2& p = polygon[i];
        const Vec2& q = polygon[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    return area;
}

bool IsConvex(std::span<const Vec2> polygon) {
    size_t n = polygon.size();
    if (n < 3) return false;
    int sign = 0;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % n], c = polygon[(i + 2) % n];
        Vec2 u = b - a, v = c - b;
        float z = u.x * v.y - u.y * v.x;
        turning += std::atan2(static_cast<double>(z), static_cast<double>(u.Dot(v)));
        if (z == 0) continue;
        int s = z > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    // Turning one way at every corner is not enough: a five-pointed star does so and winds twice.
    return sign != 0 && std::fabs(std::fabs(turning) - 2 * std::numbers::pi) < 1e-3;
}

bool TriangulatePolygon(std::span<const Vec2> polygon, std::vector<int>& indices) {
    int n = static_cast<int>(polygon.size());
    if (n < 3) return false;

    // Work counter-clockwise (y-up sense) so a convex corner always has a positive cross product.
    bool simple = IsSimple(polygon);
    std::vector<int> ring(n);
    bool ccw = SignedArea2(polygon) >= 0;
    for (int i = 0; i < n; ++i) ring[i] = ccw ? i : n - 1 - i;

    while (ring.size() > 3) {
        int m = static_cast<int>(ring.size());
        int ear = -1;
        for (int i = 0; i < m && ear < 0; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool blocked = false;
            for (int j = 0; j < m && !blocked; ++j) {
                int k = ring[j];
                if (k == ia || k == ib || k == ic) continue;
                Vec2 p = polygon[k];
                // A duplicate of a corner (a pinched outline) does not block the ear.
                if (p == a || p == b || p == c) continue;
                blocked = InTriangle(p, a, b, c);
            }
            if (!blocked) ear = i;
        }
        if (ear < 0) {
            // Only flat corners left, or the outline crosses itself. A flat corner adds no area, so
            // it simply goes; otherwise clip the most convex corner so the loop always finishes.
            int flat = -1, best = 0;
            float bestZ = -1e30f;
            for (int i = 0; i < m && flat < 0; ++i) {
                float z = Cross(polygon[ring[(i + m - 1) % m]], polygon[ring[i]], polygon[ring[(i + 1) % m]]);
                if (z == 0) flat = i;
                if (z > bestZ) {
                    bestZ = z;
                    best = i;
                }
            }
            if (flat >= 0) {
                ring.erase(ring.begin() + flat);
                continue;
            }
            simple = false;
            ear = best;
        }
        indices.push_back(ring[(ear + m - 1) % m]);
        indices.push_back(ring[ear]);
        indices.push_back(ring[(ear + 1) % m]);
        ring.erase(ring.begin() + ear);
    }
    indices.push_back(ring[0]);
    indices.push_back(ring[1]);
    indices.push_back(ring[2]);
    return simple;
}

}  // namespace engine
