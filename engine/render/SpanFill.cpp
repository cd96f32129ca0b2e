#include "engine/render/SpanFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The first pixel whose centre is at or past `v`, with `v` held inside [lo, hi] first so that
// shapes far off screen (or not finite) never overflow the conversion.
int FirstCentreAtOrAfter(float v, int lo, int hi) {
    if (!(v > lo)) return lo;  // also NaN
    if (v >= hi) return hi;
    return std::clamp(static_cast<int>(std::ceil(v - 0.5f)), lo, hi);
}

}  // namespace

void SpanFill::FillRow(uint32_t* row, int n, uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) {
        std::fill_n(row, n, argb);
        return;
    }
    // out = src * a + dst * (255 - a), over 255, rounded; red and blue share one multiply.
    const uint32_t ia = 255 - a;
    const uint32_t srb = (argb & 0x00FF00FFu) * a + 0x00800080u;
    const uint32_t sg = (argb & 0x0000FF00u) * a + 0x00008000u;
    for (int i = 0; i < n; ++i) {
        const uint32_t d = row[i];
        uint32_t rb = (d & 0x00FF00FFu) * ia + srb;
        uint32_t g = (d & 0x0000FF00u) * ia + sg;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
        row[i] = 0xFF000000u | rb | g;
    }
}

void SpanFill::FillBox(const Target& target, const Box& box, uint32_t argb) {
    if (box.Empty()) return;
    for (int y = box.y0; y < box.y1; ++y)
        Row(target.pixels + static_cast<ptrdiff_t>(y) * target.stride + box.x0, box.x1 - box.x0, argb);
}

SpanFill::Box SpanFill::Bounds(std::span<const Vec2> outline, const Box& clip) {
    if (outline.empty()) return {};
    float x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
    for (const Vec2& p : outline) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {FirstCentreAtOrAfter(x0, clip.x0, clip.x1), FirstCentreAtOrAfter(y0, clip.y0, clip.y1),
            FirstCentreAtOrAfter(x1, clip.x0, clip.x1), FirstCentreAtOrAfter(y1, clip.y0, clip.y1)};
}

void SpanFill::FillConvex(const Target& target, std::span<const Vec2> outline, const Box& clip,
                          uint32_t argb) {
    const int n = static_cast<int>(outline.size());
    if (n < 3 || clip.Empty()) return;
    float top = outline[0].y, bottom = top;
    for (const Vec2& p : outline) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (!std::isfinite(top) || !std::isfinite(bottom)) return;
    const int first = FirstCentreAtOrAfter(top, clip.y0, clip.y1);
    const int last = FirstCentreAtOrAfter(bottom, clip.y0, clip.y1);
    if (last <= first) return;
    const size_t rows = static_cast<size_t>(last - first);
    _lo.assign(rows, std::numeric_limits<float>::infinity());
    _hi.assign(rows, -std::numeric_limits<float>::infinity());
    for (int i = 0; i < n; ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % n];
        if (p.y == q.y) continue;
        // Each edge is always walked from its upper end, so two pieces sharing it find the same x.
        if (p.y > q.y) std::swap(p, q);
        // Rows whose centre line y + 0.5 falls in [p.y, q.y): each corner belongs to one edge only.
        const int from = FirstCentreAtOrAfter(p.y, first, last);
        const int to = FirstCentreAtOrAfter(q.y, first, last);
        const float slope = (q.x - p.x) / (q.y - p.y);
        for (int row = from; row < to; ++row) {
            const float x = p.x + (static_cast<float>(row) + 0.5f - p.y) * slope;
            const size_t k = static_cast<size_t>(row - first);
            _lo[k] = std::min(_lo[k], x);
            _hi[k] = std::max(_hi[k], x);
        }
    }
    for (size_t k = 0; k < rows; ++k) {
        if (!(_hi[k] > _lo[k])) continue;
        const int x0 = FirstCentreAtOrAfter(_lo[k], clip.x0, clip.x1);
        const int x1 = FirstCentreAtOrAfter(_hi[k], clip.x0, clip.x1);
        if (x1 > x0)
            Row(target.pixels + static_cast<ptrdiff_t>(first + static_cast<int>(k)) * target.stride + x0,
                x1 - x0, argb);
    }
}

void SpanFill::FillTriangles(const Target& target, std::span<const Vec2> points,
                             std::span<const int> triangles, const Box& clip, uint32_t argb) {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 tri[3] = {points[triangles[i]], points[triangles[i + 1]], points[triangles[i + 2]]};
        FillConvex(target, tri, clip, argb);
    }
}

}  // namespace engine
