/*
 * Paints one flat rectangle as a single convex polygon. WorldBounds and Draw both start from
 * LocalRect, so culling and painting agree on the area, and the outline is built in object space
 * before being mapped to pixels.
 */
#include "engine/scene2d/RectRenderer.h"

#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/scene2d/WorldTransform.h"

#include <algorithm>

namespace engine {

void RectRenderer::Fields(FieldVisitor& v) {
    v("size", size);
    v("pivot", pivot);
    v("cornerRadius", cornerRadius);
    RendererFields(v);
}

Rect RectRenderer::LocalRect() const {
    // Negative sizes count as zero. Size (12, 3) with pivot (0.5, 1) gives x -6 and y -3, so the
    // object sits at the middle of the top edge.
    const Vec2 s{std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

bool RectRenderer::WorldBounds(const Affine2D& objectToWorld, Rect& out) const {
    const Rect r = LocalRect();
    if (!(r.w > 0 && r.h > 0)) return false;
    out = TransformedBounds(objectToWorld, r);
    return true;
}

void RectRenderer::Draw(WorldDrawContext& ctx) {
    const Rect r = LocalRect();
    const Color c = Shade(Color::White());
    if (c.a <= 0) return;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);
    // Corners are cut by their size on screen, like every other curve.
    const int cornerSegments =
        radius > 0 ? Outline::CircleSegments(radius * ctx.objectToScreen.MaxScale()) / 4 : 0;
    // The scratch vector may still hold the previous renderer's points.
    ctx.points.clear();
    Outline::AppendRoundedRect(ctx.points, {r.x, r.y}, {r.x + r.w, r.y + r.h}, radius, cornerSegments);
    for (Vec2& p : ctx.points) p = ctx.objectToScreen.Apply(p);
    ctx.renderer.FillConvexPolygon(ctx.points, c);
}

}  // namespace engine
