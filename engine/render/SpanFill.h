#pragma once
#include "engine/math/Vec.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Fills shapes of one colour straight into a frame's pixels, a row at a time. The software
// renderer's own triangle loop tests every pixel of a triangle's bounding box and blends through a
// scratch surface; a run of one colour along a row is a plain fill (or one blend per pixel) here.
// A pixel is covered when its centre lies inside the shape, with edges half-open so that pieces
// sharing an edge (the triangles of a cut polygon) cover each pixel once. Private to the renderer.
class SpanFill {
public:
    // Rows of 0xAARRGGBB (the top byte is written as 255), `stride` pixels apart.
    struct Target {
        uint32_t* pixels = nullptr;
        int stride = 0;
    };
    // Pixels x0 <= x < x1, y0 <= y < y1.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // `argb`: straight alpha in the top byte; below 255 the colour blends over what is there.
    void FillConvex(const Target& target, std::span<const Vec2> outline, const Box& clip, uint32_t argb);
    // Three indices per triangle into `points`; indices out of range are the caller's to reject.
    void FillTriangles(const Target& target, std::span<const Vec2> points, std::span<const int> triangles,
                       const Box& clip, uint32_t argb);
    void FillBox(const Target& target, const Box& box, uint32_t argb);

    // The same with soft edges: each pixel takes the share of it the shape covers (four rows of
    // samples a pixel, exact across each). A convex outline's inside is filled as above; only the
    // pixels along its edges are weighed.
    void FillConvexSoft(const Target& target, std::span<const Vec2> outline, const Box& clip, uint32_t argb);
    // Any simple outline (even-odd), weighing every pixel of its bounds: for the small concave ones.
    void FillOutlineSoft(const Target& target, std::span<const Vec2> outline, const Box& clip, uint32_t argb);
    // The pixels a convex outline covers would all lie inside `box` (for skipping hidden draws).
    static Box Bounds(std::span<const Vec2> outline, const Box& clip);
    // The smallest upright rectangle around a non-empty outline, in its own units.
    struct Extent {
        float x0, y0, x1, y1;
    };
    static Extent ExtentOf(std::span<const Vec2> outline);

    // Pixels written since the last reset, for the frame's statistics.
    int64_t filled = 0;

private:
    void Row(uint32_t* row, int n, uint32_t argb) {
        filled += n;
        FillRow(row, n, argb);
    }
    static void FillRow(uint32_t* row, int n, uint32_t argb);
    // One pixel at `share` (0..1) of the colour's alpha.
    void Weighed(uint32_t* pixel, float share, uint32_t argb);
    // Where the outline crosses the sample lines of rows [first, last), kSamples a row: the
    // crossings of line k (counted from the first row's) are _xs[_lineStart[k]] up to
    // _xs[_lineStart[k + 1]], in no order.
    bool SampleRows(std::span<const Vec2> outline, const Box& clip, int& first, int& last);

    std::vector<int> _lineStart;
    std::vector<float> _xs;
    std::vector<float> _cover;  // a row's partly covered shares, one per pixel
    std::vector<int> _whole;    // a row's wholly covered sample lines, as steps up and down

    std::vector<float> _lo, _hi;
};

}  // namespace engine
