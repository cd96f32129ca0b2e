/*
 * Maps between world units and screen pixels for one view. HalfHeight sets the zoom, PixelsPerUnit
 * turns it into a scale, and WorldToScreenMatrix joins that scale with the object's position and
 * turn. The point and rectangle queries apply this matrix or its inverse at the world's current
 * screen size. A camera is registered with the WorldRenderer from Wake until OnDestroy, and Main
 * asks that same service.
 */
#include "engine/scene2d/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene2d/WorldRenderer.h"
#include "engine/scene2d/WorldTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Camera::Fields(FieldVisitor& v) {
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("fieldOfView", fieldOfView);
    v("planeDistance", planeDistance);
    v("backgroundColor", backgroundColor);
    v("clearBackground", clearBackground);
}

void Camera::Wake() {
    world().Service<WorldRenderer>().AddCamera(*this);
}

void Camera::OnDestroy() {
    if (auto* wr = world().FindService<WorldRenderer>()) wr->RemoveCamera(*this);
}

Camera* Camera::Main(World& world) {
    auto* wr = world.FindService<WorldRenderer>();
    return wr ? wr->MainCamera() : nullptr;
}

float Camera::HalfHeight() const {
    float half = orthographicSize;
    if (!orthographic) {
        constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
        const float fov = std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
        // The sign of planeDistance does not matter: 10 and -10 at 90 degrees both give a
        // half-height of 10.
        half = std::fabs(planeDistance) * std::tan(fov * 0.5f * kDegreesToRadians);
    }
    // NaN fails every comparison, so it lands on the minimum too.
    return half >= kMinHalfHeight ? half : kMinHalfHeight;
}

float Camera::PixelsPerUnit(Vec2 screenPx) const {
    return screenPx.y / (2 * HalfHeight());
}
float Camera::PixelsPerUnit() const {
    return PixelsPerUnit(WorldScreenSize());
}

Affine2D Camera::WorldToScreenMatrix(Vec2 screenPx) const {
    const Affine2D view = ObjectToWorld(*gameObject());
    // Only the angle is taken from the object's matrix, so scaling the object does not zoom.
    const float turn = std::atan2(view.b, view.a);
    const float ppu = PixelsPerUnit(screenPx);
    // Applied right to left. With a 1280 x 720 screen, half-height 5 and an unturned camera at (2,
    // 0), ppu is 72 and world (3, 1) becomes (1, 1), then (72, -72), then pixel (712, 288).
    return Affine2D::Translation(screenPx * 0.5f) * Affine2D::Scale({ppu, -ppu}) * Affine2D::Rotation(-turn) *
           Affine2D::Translation({-view.tx, -view.ty});
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreenMatrix(WorldScreenSize()).Apply(world.XY());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPx) const {
    return Vec3(ScreenToWorldMatrix(WorldScreenSize()).Apply(screenPx));
}

Rect Camera::VisibleWorldRect() const {
    const Vec2 size = WorldScreenSize();
    return TransformedBounds(ScreenToWorldMatrix(size), {0, 0, size.x, size.y});
}

Vec2 Camera::WorldScreenSize() const {
    return {static_cast<float>(world().screen.width), static_cast<float>(world().screen.height)};
}

}  // namespace engine
