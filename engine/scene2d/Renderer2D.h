#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vec.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Color.h"
#include "engine/scene2d/Material.h"
#include "engine/scene2d/SortingLayer.h"

#include <string_view>
#include <vector>

namespace engine {

class Renderer;

// What a world renderer is handed when its turn comes: the renderer, the camera's map from world
// units to screen pixels, its own object's maps, and scratch space reused from frame to frame.
struct WorldDrawContext {
    Renderer& renderer;
    Affine2D worldToScreen;
    Affine2D objectToWorld;
    Affine2D objectToScreen;  // worldToScreen * objectToWorld
    std::vector<Vec2>& points;
};

// Base of everything drawn in the world through the main camera (shapes, rectangles, particles).
// While enabled and active it is listed by the WorldRenderer, which draws the listed renderers back
// to front by sorting layer, then sortingOrder, then hierarchy order (a parent under its children,
// an earlier sibling under a later one), skipping those whose bounds are off screen.
//
// Authored fields shared by every renderer:
//   sortingLayer  one of the layer names of SortingLayer ("Default")
//   sortingOrder  within the layer, higher in front (0)
//   color         tint multiplied into every colour drawn ("#FFFFFF"); its alpha fades the whole thing
//   material      { "name", "color", "flashColor", "flash" }: see Material
class Renderer2D : public Component {
public:
    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;
    Rgba color;
    Material material;

    void SetColor(Rgba c) { color = c; }
    const char* sortingLayerName() const { return SortingLayerName(sortingLayer); }
    // By name, as content and the game's sorting rules say it. An unknown name logs a warning naming
    // the object and leaves the layer as it was.
    bool SetSortingLayerName(std::string_view name);

    // The colour tint and material colour multiplied: what every drawn colour is multiplied by
    // before the material's flash.
    Color Tint() const { return AsColor(color) * AsColor(material.color); }
    // A colour as this renderer finally draws it.
    Color Shade(Color c) const { return material.Flashed(c * Tint()); }

    // Axis-aligned box in world units covering what Draw would paint, given the object's world
    // matrix; false when there is nothing to draw at all. Used to skip what is off screen.
    virtual bool WorldBounds(const Affine2D& objectToWorld, Rect& out) const = 0;
    virtual void Draw(WorldDrawContext& ctx) = 0;
    // The box in pixels of the world's screen that it covers through the main camera (tools, the
    // driver); false without a main camera or when there is nothing to draw.
    bool ScreenBounds(Rect& out) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer2D() = default;
    // The shared fields above, for the Fields of each kind.
    void RendererFields(FieldVisitor& v);
};

}  // namespace engine
