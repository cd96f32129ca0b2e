/*
 * Draws a shape that comes either from the ShapeLibrary or from primitives built into an inline
 * Shape; a non-empty shape reference wins. Resolve picks the source and SpriteToObject scales and
 * flips it, for WorldBounds and Draw alike, so the culling box follows what is painted. The
 * looked-up pointer and the bounds are cached, and code that alters the inline shape has to drop
 * the cached bounds.
 */
#include "engine/scene2d/ShapeRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene2d/ShapeLibrary.h"
#include "engine/scene2d/WorldTransform.h"

namespace engine {

ShapeRenderer::ShapeRenderer() = default;
ShapeRenderer::~ShapeRenderer() = default;

void ShapeRenderer::Fields(FieldVisitor& v) {
    v("shape", shape);
    v("part", part);
    v("pixelsPerUnit", pixelsPerUnit);
    v("flipX", flipX);
    v("flipY", flipY);
    v("primitives", primitives);
    RendererFields(v);
}

void ShapeRenderer::Wake() {
    if (!primitives.empty()) RebuildInline();
}

void ShapeRenderer::RebuildInline() {
    std::vector<std::string> errors;
    BuildInlineShape(primitives, gameObject() ? gameObject()->Path() : std::string("ShapeRenderer"), _inline,
                     errors);
    for (const auto& e : errors) Log::Error("{}", e);
    _inlineBuilt = true;
    // _inline keeps its address when rebuilt, so the pointer test in WorldBounds would miss the
    // change and keep the old box.
    _boundsOf = nullptr;
}

const Shape* ShapeRenderer::Resolve() const {
    if (shape.IsEmpty()) return _inlineBuilt && !_inline.primitives.empty() ? &_inline : nullptr;
    if (shape.path != _resolvedPath) {
        // The path is noted whatever the lookup returns, and a null is kept too, so a missing file
        // is not looked up again until the path changes.
        _resolvedPath = shape.path;
        _resolved = world().Service<ShapeLibrary>().Find(shape.path);
    }
    return _resolved;
}

const Shape* ShapeRenderer::shapeData() {
    if (shape.IsEmpty() && !_inlineBuilt && !primitives.empty()) RebuildInline();
    return Resolve();
}

void ShapeRenderer::CopySprite(const ShapeRenderer& from) {
    shape = from.shape;
    part = from.part;
    pixelsPerUnit = from.pixelsPerUnit;
    primitives = from.primitives;
    _inlineBuilt = false;
    _inline.primitives.clear();
    _boundsOf = nullptr;
}

Affine2D ShapeRenderer::SpriteToObject() const {
    // A zero or negative pixelsPerUnit is nonsense content; 1 keeps the sprite visible and its size
    // an obvious clue.
    const float unit = pixelsPerUnit > 0 ? 1.0f / pixelsPerUnit : 1.0f;
    // With 100 pixels per unit the scale is 0.01, and flipX makes it -0.01 in x: the sprite point
    // (50, 180) lands on (-0.5, 1.8).
    return Affine2D::Scale({flipX ? -unit : unit, flipY ? -unit : unit});
}

bool ShapeRenderer::WorldBounds(const Affine2D& objectToWorld, Rect& out) const {
    const Shape* s = Resolve();
    if (!s || s->primitives.empty()) return false;
    if (_boundsOf != s) {
        _bounds = s->Bounds();
        _boundsOf = s;
    }
    out = TransformedBounds(objectToWorld * SpriteToObject(), _bounds);
    return true;
}

void ShapeRenderer::Draw(WorldDrawContext& ctx) {
    const Shape* s = shapeData();
    if (!s) return;
    const Affine2D toScreen = ctx.objectToScreen * SpriteToObject();
    if (material.FlashAmount() <= 0) {
        DrawShape(ctx.renderer, *s, toScreen, Tint(), part);
        return;
    }
    // Copy-assigning over the previous copy reuses its storage, so only the first flash allocates.
    if (!_flashed) _flashed = std::make_unique<Shape>();
    *_flashed = *s;
    for (size_t i = 0; i < s->primitives.size(); ++i)
        _flashed->primitives[i].color = Shade(s->primitives[i].color);
    // Shade has already multiplied the tint into each primitive's colour, so white is passed here;
    // Tint() would apply it twice.
    DrawShape(ctx.renderer, *_flashed, toScreen, Color::White(), part);
}

}  // namespace engine
