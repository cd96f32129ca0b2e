#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vec.h"

namespace engine {

// Nine positions inside a rectangle, for text alignment and for where layout groups put their
// children. Row-major from the top: the column is value % 3 (left, centre, right) and the row
// value / 3 (upper, middle, lower).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

inline constexpr const char* kTextAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                   "LowerLeft",  "LowerCenter",  "LowerRight"};

// 0 left, 0.5 centre, 1 right.
inline float AnchorColumn(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0 top, 0.5 middle, 1 bottom (a screen-down fraction).
inline float AnchorRow(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

// Inner margins of a layout group, in reference units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Fields(FieldVisitor& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
    bool operator==(const RectOffset&) const = default;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    const float x1 = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
    const float y1 = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

}  // namespace engine
