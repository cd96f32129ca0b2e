/*
 * Puts a renderer on the world's draw list while it is enabled, and carries the fields and the
 * screen box that every kind shares. Nothing is drawn from here: the WorldRenderer service walks
 * its list and calls back into WorldBounds and Draw.
 */
#include "engine/scene2d/Renderer2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/WorldRenderer.h"
#include "engine/scene2d/WorldTransform.h"

namespace engine {

void Renderer2D::RendererFields(FieldVisitor& v) {
    v.NamedEnum("sortingLayer", sortingLayer, kSortingLayerNames);
    v("sortingOrder", sortingOrder);
    v("color", color);
    v("material", material);
}

bool Renderer2D::SetSortingLayerName(std::string_view name) {
    if (SortingLayerFromName(name, sortingLayer)) return true;
    // The failed lookup left sortingLayer untouched, so the last name logged is the layer still in
    // use.
    Log::Warn("'{}': no sorting layer is named '{}'; it stays on '{}'",
              gameObject() ? gameObject()->Path() : std::string("?"), name, sortingLayerName());
    return false;
}

// A subclass that overrides this must call it too, or it is not listed and so not drawn.
void Renderer2D::OnEnable() {
    world().Service<WorldRenderer>().Add(*this);
}

void Renderer2D::OnDisable() {
    // Teardown may already have dropped the services; then nothing is listed anywhere.
    if (auto* wr = world().FindService<WorldRenderer>()) wr->Remove(*this);
}

bool Renderer2D::ScreenBounds(Rect& out) const {
    const Camera* camera = Camera::Main(world());
    Rect bounds;
    if (!camera || !WorldBounds(ObjectToWorld(*gameObject()), bounds)) return false;
    const Vec2 screen{static_cast<float>(world().screen.width), static_cast<float>(world().screen.height)};
    out = TransformedBounds(camera->WorldToScreenMatrix(screen), bounds);
    return true;
}

}  // namespace engine
