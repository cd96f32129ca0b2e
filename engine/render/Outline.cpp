#include "engine/render/Outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::Outline {
namespace {

constexpr int kMinSegments = 8;
constexpr int kMaxSegments = 128;
// Segments ≈ pi * sqrt(r / (2 * error)); with an error of a third of a pixel that is 3.85 * sqrt(r).
constexpr float kSegmentsPerSqrtRadius = 3.85f;

// cos/sin of the n points of a unit circle, built on first use; only multiples of 4 are asked for.
const std::vector<Vec2>& UnitCircle(int segments) {
    static std::array<std::vector<Vec2>, kMaxSegments / 4 + 1> tables;
    auto& table = tables[segments / 4];
    if (table.empty()) {
        table.resize(segments);
        for (int i = 0; i < segments; ++i) {
            double angle = 2.0 * std::numbers::pi * i / segments;
            table[i] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
        }
    }
    return table;
}

}  // namespace

int CircleSegments(float radiusPixels) {
    if (!(radiusPixels > 0)) return kMinSegments;
    int n = static_cast<int>(std::ceil(kSegmentsPerSqrtRadius * std::sqrt(radiusPixels)));
    n = (n + 3) / 4 * 4;
    return std::clamp(n, kMinSegments, kMaxSegments);
}

void AppendEllipse(std::vector<Vec2>& out, Vec2 center, Vec2 radii, float rotation, int segments) {
    segments = std::clamp((segments + 3) / 4 * 4, kMinSegments, kMaxSegments);
    const auto& unit = UnitCircle(segments);
    float cs = std::cos(rotation), sn = std::sin(rotation);
    for (const Vec2& u : unit) {
        float x = u.x * radii.x, y = u.y * radii.y;
        out.push_back({center.x + x * cs - y * sn, center.y + x * sn + y * cs});
    }
}

void AppendRoundedRect(std::vector<Vec2>& out, Vec2 min, Vec2 max, float radius, int cornerSegments) {
    float half = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::max(half, 0.0f));
    if (radius <= 0) {
        out.push_back(min);
        out.push_back({max.x, min.y});
        out.push_back(max);
        out.push_back({min.x, max.y});
        return;
    }
    int segments = std::clamp(cornerSegments, 1, kMaxSegments / 4) * 4;
    const auto& unit = UnitCircle(segments);
    int quarter = segments / 4;
    // Corner centres in the order the unit circle visits them: +x+y, -x+y, -x-y, +x-y.
    const Vec2 centers[4] = {{max.x - radius, max.y - radius},
                             {min.x + radius, max.y - radius},
                             {min.x + radius, min.y + radius},
                             {max.x - radius, min.y + radius}};
    // Every interface frame builds one of these per rounded panel, so no division per point: only
    // the very last point wraps round to the circle's start.
    const size_t from = out.size();
    out.resize(from + static_cast<size_t>(quarter + 1) * 4);
    Vec2* p = out.data() + from;
    for (int corner = 0; corner < 4; ++corner) {
        const Vec2 c = centers[corner];
        const Vec2* u = unit.data() + corner * quarter;
        const int points = corner < 3 ? quarter + 1 : quarter;
        for (int i = 0; i < points; ++i) *p++ = {c.x + u[i].x * radius, c.y + u[i].y * radius};
    }
    *p = {centers[3].x + unit[0].x * radius, centers[3].y + unit[0].y * radius};
    // Where two corners share a point (a side of length zero), drop the repeat.
    auto first = out.end() - (quarter + 1) * 4;
    auto last = std::unique(first, out.end());
    if (last - first > 1 && *(last - 1) == *first) --last;
    out.erase(last, out.end());
}

}  // namespace engine::Outline
