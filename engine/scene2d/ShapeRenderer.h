#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/render/Shape.h"
#include "engine/scene2d/InlinePrimitive.h"
#include "engine/scene2d/Renderer2D.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A vector sprite in the world: a shape file from content ("Shapes/Zombie"), or primitives written
// inline when no file is given, drawn through the object's world transform.
//
//   { "type": "ShapeRenderer", "shape": "Shapes/Hero", "part": "head", "pixelsPerUnit": 100,
//     "flipX": false, "sortingLayer": "Characters", "sortingOrder": 2, "color": "#FFFFFF" }
//
// Sprite units are divided by pixelsPerUnit to make world units (the name sprite tools use; these
// are the shape's units, not screen pixels): with 100, a fighter drawn 180 units tall stands 1.8
// world units tall. The shape's origin lands on the object's position. `part` draws only the
// primitives of that part, so one file can dress every body part of a character. flipX mirrors the
// sprite about its origin, as a negative x scale would, without touching the transform (whose
// children would mirror too).
//
// Fields of Renderer2D apply: sortingLayer, sortingOrder, color, material. A missing or broken
// shape file logs one error and the renderer draws nothing.
class ShapeRenderer : public Renderer2D {
public:
    TemplateRef shape;
    std::string part;
    float pixelsPerUnit = 100;
    bool flipX = false;
    bool flipY = false;
    std::vector<InlinePrimitive> primitives;  // drawn when `shape` is empty

    ShapeRenderer();
    ~ShapeRenderer() override;

    void Fields(FieldVisitor& v) override;
    void Wake() override;

    // What is drawn: the file's shape, the inline one, or null.
    const Shape* shapeData();
    // Takes another renderer's look (shape, part, inline primitives, pixelsPerUnit), as a skin
    // re-dresses a body part; sorting, colour and material stay this renderer's.
    void CopySprite(const ShapeRenderer& from);
    // Call after changing `primitives` in code so the inline shape is rebuilt.
    void RebuildInline();

    // Sprite units to the object's space: the pixelsPerUnit division and the flips.
    Affine2D SpriteToObject() const;

    bool WorldBounds(const Affine2D& objectToWorld, Rect& out) const override;
    void Draw(WorldDrawContext& ctx) override;

private:
    const Shape* Resolve() const;

    Shape _inline;
    bool _inlineBuilt = false;
    // The library's shape for the path it was looked up with; looked up again when `shape` changes.
    mutable const Shape* _resolved = nullptr;
    mutable std::string _resolvedPath;
    // Bounds of the shape last drawn, in sprite units; recomputed when the shape changes.
    mutable const Shape* _boundsOf = nullptr;
    mutable Rect _bounds;
    // A copy of the shape with the material's flash baked into its colours, made on a renderer's
    // first flash and reused after, so blinking allocates nothing once warm.
    std::unique_ptr<Shape> _flashed;
};

}  // namespace engine
