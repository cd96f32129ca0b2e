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

// Sample lines a pixel row for soft edges; across a row coverage is exact.
constexpr int kSamples = 4;
constexpr float kSampleWeight = 1.0f / kSamples;

// The share of pixel [x, x + 1) that [l, r) covers.
float Overlap(int x, float l, float r) {
    return std::max(0.0f, std::min(static_cast<float>(x + 1), r) - std::max(static_cast<float>(x), l));
}

// floor and ceil held inside [lo, hi], safe for any float.
int FloorIn(float v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (v >= hi) return hi;
    return std::clamp(static_cast<int>(std::floor(v)), lo, hi);
}
int CeilIn(float v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (v >= hi) return hi;
    return std::clamp(static_cast<int>(std::ceil(v)), lo, hi);
}

}  // namespace

void SpanFill::Weighed(uint32_t* pixel, float share, uint32_t argb) {
    const uint32_t a = static_cast<uint32_t>(static_cast<float>(argb >> 24) * std::min(share, 1.0f) + 0.5f);
    if (a == 0) return;
    ++filled;
    FillRow(pixel, 1, (argb & 0x00FFFFFFu) | a << 24);
}

bool SpanFill::SampleRows(std::span<const Vec2> outline, const Box& clip, int& first, int& last) {
    const int n = static_cast<int>(outline.size());
    if (n < 3 || clip.Empty()) return false;
    float top = outline[0].y, bottom = top;
    for (const Vec2& p : outline) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (!std::isfinite(top) || !std::isfinite(bottom)) return false;
    first = FloorIn(top, clip.y0, clip.y1);
    last = CeilIn(bottom, clip.y0, clip.y1);
    if (last <= first) return false;
    const int lines0 = first * kSamples, lines1 = last * kSamples;
    _crossings.clear();
    for (int i = 0; i < n; ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % n];
        if (p.y == q.y) continue;
        if (p.y > q.y) std::swap(p, q);
        // Sample line k lies at y = (k + 0.5) / kSamples; those in [p.y, q.y) cross this edge.
        const int from = FirstCentreAtOrAfter(p.y * kSamples, lines0, lines1);
        const int to = FirstCentreAtOrAfter(q.y * kSamples, lines0, lines1);
        const float slope = (q.x - p.x) / (q.y - p.y);
        for (int k = from; k < to; ++k)
            _crossings.push_back({k, p.x + ((static_cast<float>(k) + 0.5f) * kSampleWeight - p.y) * slope});
    }
    std::sort(_crossings.begin(), _crossings.end(), [](const Crossing& a, const Crossing& b) {
        return a.line != b.line ? a.line < b.line : a.x < b.x;
    });
    return !_crossings.empty();
}

void SpanFill::FillConvexSoft(const Target& target, std::span<const Vec2> outline, const Box& clip,
                              uint32_t argb) {
    int first = 0, last = 0;
    if (!SampleRows(outline, clip, first, last)) return;
    const float cx0 = static_cast<float>(clip.x0), cx1 = static_cast<float>(clip.x1);
    size_t c = 0;
    for (int row = first; row < last; ++row) {
        // Each sample line of a convex outline crosses it twice (or not at all).
        float l[kSamples], r[kSamples];
        int lines = 0;
        float lo = cx1, hi = cx0, inLo = cx0, inHi = cx1;
        for (int k = 0; k < kSamples; ++k) {
            const int line = row * kSamples + k;
            while (c < _crossings.size() && _crossings[c].line < line) ++c;
            size_t e = c;
            while (e < _crossings.size() && _crossings[e].line == line) ++e;
            if (e - c >= 2) {
                l[lines] = std::clamp(_crossings[c].x, cx0, cx1);
                r[lines] = std::clamp(_crossings[e - 1].x, cx0, cx1);
                lo = std::min(lo, l[lines]);
                hi = std::max(hi, r[lines]);
                inLo = std::max(inLo, l[lines]);
                inHi = std::min(inHi, r[lines]);
                ++lines;
            }
            c = e;
        }
        if (lines == 0 || !(hi > lo)) continue;
        uint32_t* pixels = target.pixels + static_cast<ptrdiff_t>(row) * target.stride;
        // Pixels every sample line covers whole are inside; the rest are weighed.
        int solid0 = CeilIn(inLo, clip.x0, clip.x1), solid1 = FloorIn(inHi, clip.x0, clip.x1);
        if (lines < kSamples || solid1 <= solid0) solid0 = solid1 = CeilIn(hi, clip.x0, clip.x1);
        const int x0 = FloorIn(lo, clip.x0, clip.x1), x1 = CeilIn(hi, clip.x0, clip.x1);
        auto weigh = [&](int x) {
            float share = 0;
            for (int k = 0; k < lines; ++k) share += Overlap(x, l[k], r[k]);
            Weighed(pixels + x, share * kSampleWeight, argb);
        };
        for (int x = x0; x < solid0; ++x) weigh(x);
        if (solid1 > solid0) Row(pixels + solid0, solid1 - solid0, argb);
        for (int x = std::max(solid1, x0); x < x1; ++x) weigh(x);
    }
}

void SpanFill::FillOutlineSoft(const Target& target, std::span<const Vec2> outline, const Box& clip,
                               uint32_t argb) {
    int first = 0, last = 0;
    if (!SampleRows(outline, clip, first, last)) return;
    const float cx0 = static_cast<float>(clip.x0), cx1 = static_cast<float>(clip.x1);
    float left = cx1, right = cx0;
    for (const Crossing& k : _crossings) {
        left = std::min(left, std::clamp(k.x, cx0, cx1));
        right = std::max(right, std::clamp(k.x, cx0, cx1));
    }
    const int x0 = FloorIn(left, clip.x0, clip.x1), x1 = CeilIn(right, clip.x0, clip.x1);
    if (x1 <= x0) return;
    size_t c = 0;
    for (int row = first; row < last; ++row) {
        _cover.assign(static_cast<size_t>(x1 - x0), 0.0f);
        bool any = false;
        for (int k = 0; k < kSamples; ++k) {
            const int line = row * kSamples + k;
            while (c < _crossings.size() && _crossings[c].line < line) ++c;
            size_t e = c;
            while (e < _crossings.size() && _crossings[e].line == line) ++e;
            for (size_t j = c; j + 1 < e; j += 2) {
                const float l = std::clamp(_crossings[j].x, cx0, cx1),
                            r = std::clamp(_crossings[j + 1].x, cx0, cx1);
                for (int x = FloorIn(l, x0, x1); x < CeilIn(r, x0, x1); ++x)
                    _cover[static_cast<size_t>(x - x0)] += Overlap(x, l, r);
                any = true;
            }
            c = e;
        }
        if (!any) continue;
        uint32_t* pixels = target.pixels + static_cast<ptrdiff_t>(row) * target.stride;
        for (int x = x0; x < x1; ++x) {
            const float share = _cover[static_cast<size_t>(x - x0)] * kSampleWeight;
            if (share > 0) Weighed(pixels + x, share, argb);
        }
    }
}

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
