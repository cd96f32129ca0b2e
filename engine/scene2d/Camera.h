#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vec.h"
#include "engine/render/Affine2D.h"

namespace engine {

class World;

// The view of the world. The world is drawn flat: one world unit is the same number of pixels
// everywhere, and z only matters to the game's own code. The camera's object places the centre of
// the screen (its z rotation turns the view; its scale is ignored).
//
// World units have y up; screen pixels have the origin at the top-left and y down.
//
// The visible half-height in world units is
//   orthographic:      orthographicSize
//   not orthographic:  planeDistance × tan(fieldOfView / 2)
// The second is what a perspective camera planeDistance units in front of the fight would see, so
// the game zooms by tweening fieldOfView (smaller is closer) exactly as it would in depth; with the
// defaults (60°, 10 units) the half-height is 5.77. The visible width follows the screen's aspect.
//
// The main camera is the first enabled camera, in the order cameras woke. Without one the world
// draws nothing.
class Camera : public Component {
public:
    // A field of view is kept within these bounds, so the tangent stays finite and positive.
    static constexpr float kMinFieldOfView = 1.0f;
    static constexpr float kMaxFieldOfView = 179.0f;
    // No view is smaller than this (world units of half-height): a zero size would divide by zero.
    static constexpr float kMinHalfHeight = 0.001f;

    bool orthographic = true;
    float orthographicSize = 5;  // world units, half the visible height
    float fieldOfView = 60;      // degrees, vertical
    float planeDistance = 10;    // world units
    Rgba backgroundColor{0.45f, 0.72f, 0.9f, 1};
    bool clearBackground = true;  // fill the screen with backgroundColor before the world is drawn

    void Fields(FieldVisitor& v) override;
    void Wake() override;
    void OnDestroy() override;

    static Camera* Main(World& world);

    float HalfHeight() const;
    // Screen pixels per world unit on a screen of that size (the world's screen when not given).
    float PixelsPerUnit(Vec2 screenPx) const;
    float PixelsPerUnit() const;

    // World units (y up) to screen pixels (y down) for a screen of that size.
    Affine2D WorldToScreenMatrix(Vec2 screenPx) const;
    Affine2D ScreenToWorldMatrix(Vec2 screenPx) const { return WorldToScreenMatrix(screenPx).Inverse(); }

    // On the world's screen (World::screen), as the driver and the UI count pixels. A UI element
    // over a world point sits at WorldToScreenPoint(p) / its canvas's ScaleFactor() in reference units.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // A point on the z = 0 plane.
    Vec3 ScreenToWorldPoint(Vec2 screenPx) const;
    // The world box the screen shows (its bounds, if the camera is turned).
    Rect VisibleWorldRect() const;

private:
    Vec2 WorldScreenSize() const;
};

}  // namespace engine
