/*
 * Draws an image element as a sprite or as a plain, optionally rounded rectangle, showing just the
 * filled share of it. Draw discards what cannot be seen and then chooses between DrawSprite and
 * DrawPlain. Straight fills are measured by FilledPart and radial ones are cut with the wedges of
 * UiGeometry. The point buffers in the drawing context are shared scratch space whose contents
 * last no longer than the current call.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/Affine2D.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiState.h"

#include <algorithm>

namespace engine {
namespace {

constexpr const char* kFillMethodNames[] = {"Horizontal", "Vertical", "Radial360"};

// Rects that merely touch along an edge do not overlap, because the comparisons are strict.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void UiImage::Fields(FieldVisitor& v) {
    GraphicFields(v);
    v("sprite", sprite);
    v("part", part);
    v("cornerRadius", cornerRadius);
    v("fillAmount", fillAmount);
    v.NamedEnum("fillMethod", fillMethod, kFillMethodNames);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
}

// With x = 10, width 200 and an amount of 0.25, origin 1 gives x = 160 and any other origin x =
// 10, both 50 wide. Vertical fills grow from the bottom unless the origin is 1; as y points down,
// that means moving the top edge. Radial fills get the rect back whole.
Rect UiImage::FilledPart(const Rect& r) const {
    const float t = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Horizontal)
        return fillOrigin == 1 ? Rect{r.x + r.w * (1 - t), r.y, r.w * t, r.h} : Rect{r.x, r.y, r.w * t, r.h};
    if (fillMethod == FillMethod::Vertical)
        return fillOrigin == 1 ? Rect{r.x, r.y, r.w, r.h * t} : Rect{r.x, r.y + r.h * (1 - t), r.w, r.h * t};
    return r;
}

void UiImage::Draw(UiDrawContext& ctx, const UiState& state) {
    const Rect& r = state.rect;
    if (fillAmount <= 0 || r.w <= 0 || r.h <= 0 || !Overlaps(r, state.clip)) return;
    const Color c = DrawColor(state.alpha);
    if (c.a <= 0) return;
    const Shape* shape = sprite.IsEmpty() ? nullptr : ctx.ui.FindShape(sprite);
    // A sprite that is not found, has no primitives or lacks the named part falls back to the
    // plain rectangle.
    if (shape && !shape->primitives.empty() && (part.empty() || shape->HasPart(part)))
        DrawSprite(ctx, *shape, r, c);
    else
        DrawPlain(ctx, r, cornerRadius * std::min(state.ppu.x, state.ppu.y), c);
}

void UiImage::DrawPlain(UiDrawContext& ctx, const Rect& r, float radiusPx, Color c) {
    Renderer& renderer = ctx.renderer;
    const bool whole = fillAmount >= 1;
    // A positive radius in this branch implies a whole image, so a cut part never gets its cut
    // edge rounded.
    if (whole || (fillMethod != FillMethod::Radial360 && radiusPx <= 0)) {
        const Rect part = whole ? r : FilledPart(r);
        if (radiusPx > 0)
            renderer.FillRoundedRect(part, radiusPx, c);
        else
            renderer.FillRect(part, c);
        return;
    }
    ctx.points.clear();
    // Corners may take at most half the shorter side: a 100 by 20 px bar with a 16 px radius gets
    // 10.
    const float radius = std::min({radiusPx, r.w * 0.5f, r.h * 0.5f});
    Outline::AppendRoundedRect(ctx.points, {r.x, r.y}, {r.x + r.w, r.y + r.h}, std::max(0.0f, radius),
                               std::max(1, Outline::CircleSegments(radius) / 4));
    if (fillMethod == FillMethod::Radial360) {
        UiGeometry::Wedge wedges[4];
        const int n = UiGeometry::RadialWedges(fillAmount, fillOrigin, fillClockwise, wedges);
        UiGeometry::FillConvexRadial(renderer, ctx.points, r.Center(), wedges, n, c, ctx.clipped,
                                     ctx.scratch);
        return;
    }
    // A rounded bar cut straight at the fill edge keeps its rounded ends.
    const Rect part = FilledPart(r);
    // The normal points into the filled side, and its zero component makes the other coordinate of
    // `edge` irrelevant. A bar at x = 10, 200 px wide and a quarter full from the left, has its
    // edge at 60 and keeps x <= 60.
    Vec2 edge, normal;
    if (fillMethod == FillMethod::Horizontal) {
        const bool fromLeft = fillOrigin != 1;
        edge = {fromLeft ? part.x + part.w : part.x, 0};
        normal = {fromLeft ? -1.0f : 1.0f, 0};
    } else {
        const bool fromBottom = fillOrigin != 1;
        edge = {0, fromBottom ? part.y : part.y + part.h};
        normal = {0, fromBottom ? 1.0f : -1.0f};
    }
    UiGeometry::ClipHalfPlane(ctx.points, edge, normal, ctx.clipped);
    if (ctx.clipped.size() >= 3) renderer.FillConvexPolygon(ctx.clipped, c);
}

void UiImage::DrawSprite(UiDrawContext& ctx, const Shape& shape, const Rect& r, Color c) {
    Rect b = shape.Bounds(part);
    // Flat bounds would otherwise divide by zero in the scales below.
    b.w = std::max(b.w, 1e-4f);
    b.h = std::max(b.h, 1e-4f);
    Rect dest = r;
    if (preserveAspect) {
        // The smaller scale fits both sides, and the rest is split evenly. Bounds of 2 by 1 in a
        // 100 px square give s = 50 and a 100 by 50 px image, 25 px from the top.
        const float s = std::min(r.w / b.w, r.h / b.h);
        dest = {r.x + (r.w - b.w * s) * 0.5f, r.y + (r.h - b.h * s) * 0.5f, b.w * s, b.h * s};
    }
    // The transform below maps the bounds' bottom b.y to dest.y + b.h * sy, the lower edge of
    // `dest`, and their top to dest.y.
    const float sx = dest.w / b.w, sy = dest.h / b.h;
    // Sprite units are y up with the bounds' bottom at b.y; the screen is y down.
    const Affine2D t{sx, 0, 0, -sy, dest.x - b.x * sx, dest.y + (b.y + b.h) * sy};
    Renderer& renderer = ctx.renderer;
    if (fillAmount >= 1) {
        DrawShape(renderer, shape, t, c, part);
    } else if (fillMethod == FillMethod::Radial360) {
        UiGeometry::Wedge wedges[4];
        const int n = UiGeometry::RadialWedges(fillAmount, fillOrigin, fillClockwise, wedges);
        UiGeometry::DrawShapeRadial(renderer, shape, t, c, dest.Center(), wedges, n, ctx.points, ctx.clipped,
                                    ctx.scratch);
    } else {
        // Clipping cuts a sprite straight without touching its outlines. The fill is measured over
        // `dest` rather than `r`, so the margins left by preserveAspect do not count towards the
        // amount.
        renderer.PushClip(FilledPart(dest));
        DrawShape(renderer, shape, t, c, part);
        renderer.PopClip();
    }
}

}  // namespace engine
