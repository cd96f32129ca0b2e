/*
 * Fills one-colour outlines by finding where their edges cross horizontal lines and painting the
 * pixels between the crossings. The hard-edged path keeps the leftmost and rightmost crossing of
 * each pixel row; the soft path has SampleRows collect crossings for several lines a row, then
 * weighs the pixels that are only partly covered. Whole runs go through Row and single weighed
 * pixels through Weighed, and both end in FillRow and add to `filled`. The working vectors are
 * members reused by each call, so one instance cannot serve two threads at once.
 */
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
    // Pixel i has its centre at i + 0.5, hence the half: 2.5 gives ceil(2.0) = 2, while 2.6 gives
    // ceil(2.1) = 3. Using this for both ends of a span makes it half-open.
    return std::clamp(static_cast<int>(std::ceil(v - 0.5f)), lo, hi);
}

// Sample lines a pixel row for soft edges; across a row coverage is exact.
constexpr int kSamples = 4;
constexpr float kSampleWeight = 1.0f / kSamples;

// The share of pixel [x, x + 1) that [l, r) covers.
float Overlap(int x, float l, float r) {
    // Where the two ranges do not meet the difference is negative and becomes 0. For pixel 3 and a
    // span from 3.25 to 7 it is 4 - 3.25 = 0.75.
    return std::max(0.0f, std::min(static_cast<float>(x + 1), r) - std::max(static_cast<float>(x), l));
}

// floor and ceil held inside [lo, hi], safe for any float.
int FloorIn(float v, int lo, int hi) {
    // The range is tested before the cast because converting a float that does not fit an int is
    // undefined. Written as a negated test, it also sends NaN to `lo`.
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
    // Summed shares can round to slightly over 1, which would spill out of the alpha byte, so they
    // are capped. Alpha 128 at share 0.5 gives 64; a result of 0 leaves both the pixel and the
    // count alone.
    const uint32_t a = static_cast<uint32_t>(static_cast<float>(argb >> 24) * std::min(share, 1.0f) + 0.5f);
    if (a == 0) return;
    ++filled;
    // FillRow is called directly, not Row, because the pixel has just been counted.
    FillRow(pixel, 1, (argb & 0x00FFFFFFu) | a << 24);
}

// A counting sort of edge crossings by sample line. Only a true result makes `first`, `last`,
// _lineStart and _xs usable, and the next call overwrites the vectors.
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
    // Lines are numbered from the top of the target, not of the outline, so their heights do not
    // depend on the shape. Indexing into _lineStart therefore subtracts lines0.
    const int lines0 = first * kSamples, lines1 = last * kSamples;
    const size_t lines = static_cast<size_t>(lines1 - lines0);
    // Two passes over the edges: count the crossings of each line, then place them, so no sort of
    // the whole shape is needed.
    _lineStart.assign(lines + 1, 0);
    // The first pass counts line k in slot k + 1, so that a running sum turns the counts into
    // start positions for the second.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) {
            Vec2 p = outline[i], q = outline[(i + 1) % n];
            // A level edge lies between no two heights, and its slope would divide by zero.
            if (p.y == q.y) continue;
            if (p.y > q.y) std::swap(p, q);
            // Sample line k lies at y = (k + 0.5) / kSamples; those in [p.y, q.y) cross this edge.
            const int from = FirstCentreAtOrAfter(p.y * kSamples, lines0, lines1);
            const int to = FirstCentreAtOrAfter(q.y * kSamples, lines0, lines1);
            if (pass == 0) {
                for (int k = from; k < to; ++k) ++_lineStart[static_cast<size_t>(k - lines0) + 1];
                continue;
            }
            const float slope = (q.x - p.x) / (q.y - p.y);
            for (int k = from; k < to; ++k)
                _xs[static_cast<size_t>(_lineStart[static_cast<size_t>(k - lines0)]++)] =
                    p.x + ((static_cast<float>(k) + 0.5f) * kSampleWeight - p.y) * slope;
        }
        if (pass == 0) {
            for (size_t k = 0; k < lines; ++k) _lineStart[k + 1] += _lineStart[k];
            if (_lineStart[lines] == 0) return false;
            // The size must be exact, since FillOutlineSoft walks the whole of _xs to find its
            // left and right limits.
            _xs.resize(static_cast<size_t>(_lineStart[lines]));
        }
    }
    // Placing left each line's start at the next one's: move them back.
    for (size_t k = lines; k > 0; --k) _lineStart[k] = _lineStart[k - 1];
    // Starts of 0, 2, 2, 4 stand at 2, 2, 4, 4 after placing; the shift and this zero restore
    // them.
    _lineStart[0] = 0;
    return true;
}

// Each row is split into a left edge, a solid middle and a right edge. The middle is where the
// spans of all sample lines overlap, so only the two edges need per-pixel weighing.
void SpanFill::FillConvexSoft(const Target& target, std::span<const Vec2> outline, const Box& clip,
                              uint32_t argb) {
    int first = 0, last = 0;
    if (!SampleRows(outline, clip, first, last)) return;
    const float cx0 = static_cast<float>(clip.x0), cx1 = static_cast<float>(clip.x1);
    for (int row = first; row < last; ++row) {
        // A sample line crosses a convex outline twice (or not at all): its span runs between the
        // outermost crossings.
        float l[kSamples], r[kSamples];
        int lines = 0;
        // `lo` and `hi` start reversed and grow to the union of the spans; `inLo` and `inHi` start
        // at the clip and shrink to their intersection.
        float lo = cx1, hi = cx0, inLo = cx0, inHi = cx1;
        for (int k = 0; k < kSamples; ++k) {
            const size_t line = static_cast<size_t>((row - first) * kSamples + k);
            const int b = _lineStart[line], e = _lineStart[line + 1];
            if (e - b < 2) continue;
            float x0 = _xs[static_cast<size_t>(b)], x1 = x0;
            for (int j = b + 1; j < e; ++j) {
                x0 = std::min(x0, _xs[static_cast<size_t>(j)]);
                x1 = std::max(x1, _xs[static_cast<size_t>(j)]);
            }
            // Clamping both ends collapses a span outside the clip to zero width at its border,
            // where it adds no coverage.
            l[lines] = std::clamp(x0, cx0, cx1);
            r[lines] = std::clamp(x1, cx0, cx1);
            lo = std::min(lo, l[lines]);
            hi = std::max(hi, r[lines]);
            inLo = std::max(inLo, l[lines]);
            inHi = std::min(inHi, r[lines]);
            ++lines;
        }
        if (lines == 0 || !(hi > lo)) continue;
        uint32_t* pixels = target.pixels + static_cast<ptrdiff_t>(row) * target.stride;
        // Pixels every sample line covers whole are inside; the rest are weighed.
        int solid0 = CeilIn(inLo, clip.x0, clip.x1), solid1 = FloorIn(inHi, clip.x0, clip.x1);
        // The outer range rounds outwards and the solid one inwards. With lo 2.3, inLo 3.6, inHi
        // 8.2 and hi 9.5, pixels 2 to 9 are touched and 4 to 7 are solid.
        const int x0 = FloorIn(lo, clip.x0, clip.x1), x1 = CeilIn(hi, clip.x0, clip.x1);
        // A row that some sample line misses has no fully covered pixel. Moving both limits to x1
        // lets the first loop weigh everything and leaves the other two steps empty.
        if (lines < kSamples || solid1 <= solid0) solid0 = solid1 = x1;
        auto weigh = [&](int x) {
            float share = 0;
            // Missing lines add nothing but still count in the weight: two lines that cover a
            // pixel whole give a share of 0.5.
            for (int k = 0; k < lines; ++k) share += Overlap(x, l[k], r[k]);
            Weighed(pixels + x, share * kSampleWeight, argb);
        };
        for (int x = x0; x < solid0; ++x) weigh(x);
        if (solid1 > solid0) Row(pixels + solid0, solid1 - solid0, argb);
        for (int x = std::max(solid1, x0); x < x1; ++x) weigh(x);
    }
}

// Pairs the sorted crossings of each sample line by the even-odd rule. Long spans are recorded as
// a step up and a step down, so their cost does not grow with width; one sweep along the row then
// adds the steps up and paints.
void SpanFill::FillOutlineSoft(const Target& target, std::span<const Vec2> outline, const Box& clip,
                               uint32_t argb) {
    int first = 0, last = 0;
    if (!SampleRows(outline, clip, first, last)) return;
    const float cx0 = static_cast<float>(clip.x0), cx1 = static_cast<float>(clip.x1);
    // These limits hold for the whole outline, so one width serves the buffers of every row.
    float left = cx1, right = cx0;
    for (float x : _xs) {
        left = std::min(left, std::clamp(x, cx0, cx1));
        right = std::max(right, std::clamp(x, cx0, cx1));
    }
    const int x0 = FloorIn(left, clip.x0, clip.x1), x1 = CeilIn(right, clip.x0, clip.x1);
    if (x1 <= x0) return;
    const size_t width = static_cast<size_t>(x1 - x0);
    for (int row = first; row < last; ++row) {
        _cover.assign(width, 0.0f);
        // The extra entry takes the step down of a span that ends at x1.
        _whole.assign(width + 1, 0);
        bool any = false;
        for (int k = 0; k < kSamples; ++k) {
            const size_t line = static_cast<size_t>((row - first) * kSamples + k);
            float* xs = _xs.data() + _lineStart[line];
            float* end = _xs.data() + _lineStart[line + 1];
            // SampleRows leaves crossings in edge order, and pairing them as enter and leave needs
            // them from left to right.
            std::sort(xs, end);  // a handful: the outline's crossings of one line
            for (; xs + 1 < end; xs += 2) {
                const float l = std::clamp(xs[0], cx0, cx1), r = std::clamp(xs[1], cx0, cx1);
                if (!(r > l)) continue;
                any = true;
                // For a span from 2.25 to 6.5, a = 3 and b = 6: pixels 3 to 5 are whole, pixel 2
                // gets 0.75 and pixel 6 gets 0.5.
                const int a = CeilIn(l, x0, x1), b = FloorIn(r, x0, x1);
                if (b > a) {
                    // Whole pixels in between count as steps; the two ends by their shares.
                    ++_whole[static_cast<size_t>(a - x0)];
                    --_whole[static_cast<size_t>(b - x0)];
                    if (a > x0 && static_cast<float>(a) > l)
                        _cover[static_cast<size_t>(a - 1 - x0)] += static_cast<float>(a) - l;
                    if (b < x1 && r > static_cast<float>(b))
                        _cover[static_cast<size_t>(b - x0)] += r - static_cast<float>(b);
                } else {
                    // No whole pixel fits, so the span touches one or two: 2.5 to 3.5 gives half
                    // to each of pixels 2 and 3.
                    for (int x = FloorIn(l, x0, x1); x < CeilIn(r, x0, x1); ++x)
                        _cover[static_cast<size_t>(x - x0)] += Overlap(x, l, r);
                }
            }
        }
        if (!any) continue;
        uint32_t* pixels = target.pixels + static_cast<ptrdiff_t>(row) * target.stride;
        int whole = 0, run = -1;
        // The sweep goes one step past the last pixel, where `solid` stays false, so a run
        // reaching x1 is still written.
        for (int x = x0; x <= x1; ++x) {
            bool solid = false;
            float share = 0;
            if (x < x1) {
                whole += _whole[static_cast<size_t>(x - x0)];
                // Whole lines are counted as integers, so this test is exact and does not depend
                // on summed fractions.
                solid = whole == kSamples;
                share = (static_cast<float>(whole) + _cover[static_cast<size_t>(x - x0)]) * kSampleWeight;
            }
            if (solid) {
                if (run < 0) run = x;
                continue;
            }
            if (run >= 0) {
                Row(pixels + run, x - run, argb);
                run = -1;
            }
            if (share > 0) Weighed(pixels + x, share, argb);
        }
    }
}

// Does no clipping: callers pass a run already inside the target. The result is written opaque
// whatever alpha the pixel held.
void SpanFill::FillRow(uint32_t* row, int n, uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) {
        std::fill_n(row, n, argb);
        return;
    }
    // out = src * a + dst * (255 - a), over 255, rounded; red and blue share one multiply.
    const uint32_t ia = 255 - a;
    // The source part and the rounding half (128 in each channel) are the same for every pixel, so
    // they are added up once.
    const uint32_t srb = (argb & 0x00FF00FFu) * a + 0x00800080u;
    const uint32_t sg = (argb & 0x0000FF00u) * a + 0x00008000u;
    for (int i = 0; i < n; ++i) {
        const uint32_t d = row[i];
        uint32_t rb = (d & 0x00FF00FFu) * ia + srb;
        uint32_t g = (d & 0x0000FF00u) * ia + sg;
        // Adding the high byte before the shift divides by 255 exactly, without a division. Source
        // 200 over 100 at alpha 128 sums to 38300, plus 128 is 38428, and the result is 150. A
        // channel peaks at 65153 before this step, so red and blue never carry into each other.
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
        row[i] = 0xFF000000u | rb | g;
    }
}

// The box is not clipped here, so it must already lie within the target.
void SpanFill::FillBox(const Target& target, const Box& box, uint32_t argb) {
    if (box.Empty()) return;
    for (int y = box.y0; y < box.y1; ++y)
        Row(target.pixels + static_cast<ptrdiff_t>(y) * target.stride + box.x0, box.x1 - box.x0, argb);
}

// Reads the first point unconditionally; Bounds checks for an empty outline before calling.
SpanFill::Extent SpanFill::ExtentOf(std::span<const Vec2> outline) {
    Extent e{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
    for (const Vec2& p : outline) {
        e.x0 = std::min(e.x0, p.x);
        e.x1 = std::max(e.x1, p.x);
        e.y0 = std::min(e.y0, p.y);
        e.y1 = std::max(e.y1, p.y);
    }
    return e;
}

// Rounds as FillConvex does, by pixel centres: x from 2.6 to 5.5 gives pixels 3 and 4. An outline
// wholly to one side of the clip has both ends clamped to the same border, so the box is Empty().
SpanFill::Box SpanFill::Bounds(std::span<const Vec2> outline, const Box& clip) {
    if (outline.empty()) return {};
    const auto [x0, y0, x1, y1] = ExtentOf(outline);
    return {FirstCentreAtOrAfter(x0, clip.x0, clip.x1), FirstCentreAtOrAfter(y0, clip.y0, clip.y1),
            FirstCentreAtOrAfter(x1, clip.x0, clip.x1), FirstCentreAtOrAfter(y1, clip.y0, clip.y1)};
}

// Keeps one lowest and one highest crossing per row, which describes a row fully only if the
// outline is convex; a notch would be filled over.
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
    // The infinities let the first crossing replace them, and a row that no edge reaches keeps hi
    // below lo and is skipped later.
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
        // A centre exactly on the right end is left to the neighbour: a span from 2 to 4.5 fills
        // pixels 2 and 3, and one starting at 4.5 begins with pixel 4.
        const int x1 = FirstCentreAtOrAfter(_hi[k], clip.x0, clip.x1);
        if (x1 > x0)
            Row(target.pixels + static_cast<ptrdiff_t>(first + static_cast<int>(k)) * target.stride + x0,
                x1 - x0, argb);
    }
}

// Each triangle blends separately, so a translucent polygon shows no darker seams only because
// shared edges are half-open. One or two leftover indices are ignored.
void SpanFill::FillTriangles(const Target& target, std::span<const Vec2> points,
                             std::span<const int> triangles, const Box& clip, uint32_t argb) {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 tri[3] = {points[triangles[i]], points[triangles[i + 1]], points[triangles[i + 2]]};
        FillConvex(target, tri, clip, argb);
    }
}

}  // namespace engine
