#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vec.h"
#include "engine/scene2d/Renderer2D.h"

namespace engine {

// A flat rectangle in world units, optionally with rounded corners: ground, backdrops, bars,
// flashes. `pivot` is the point of the rectangle that sits on the object's position, as fractions of
// its size from the bottom-left: (0.5, 0.5) centres it, (0, 1) hangs it from its top-left corner.
//
//   { "type": "RectRenderer", "size": [12, 3], "pivot": [0.5, 1], "color": "#6B8E3A",
//     "cornerRadius": 0, "sortingLayer": "Background" }
//
// The shared fields of Renderer2D apply.
class RectRenderer : public Renderer2D {
public:
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    float cornerRadius = 0;  // world units, clamped to half the shorter side

    void Fields(FieldVisitor& v) override;

    // The rectangle in the object's space (y up; x, y the bottom-left corner).
    Rect LocalRect() const;

    bool WorldBounds(const Affine2D& objectToWorld, Rect& out) const override;
    void Draw(WorldDrawContext& ctx) override;
};

}  // namespace engine
