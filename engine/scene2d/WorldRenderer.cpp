/*
 * Collects the enabled renderers each frame, culls and sorts them, and draws them through the main
 * camera. Components register object ids through Add and AddCamera; the display layer set up in
 * the constructor calls Draw, which resolves the ids, fills _entries with what is on screen, sorts
 * them and hands each renderer the same context in turn. The pointers in _entries are good only
 * for the frame that filled them, whereas the id lists last between frames.
 */
#include "engine/scene2d/WorldRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/display/Display.h"
#include "engine/render/Renderer.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/Renderer2D.h"
#include "engine/scene2d/WorldTransform.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Larger indices share 65535 instead of wrapping round to small ones, which would sort them first.
uint16_t Index16(size_t i) {
    return static_cast<uint16_t>(std::min<size_t>(i, std::numeric_limits<uint16_t>::max()));
}

void EraseId(std::vector<ObjectId>& ids, ObjectId id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) ids.erase(it);
}

}  // namespace

WorldRenderer::WorldRenderer(World& world) : _world(world) {
    world.Service<Display>().AddLayer(Display::kWorldLayer, "world",
                                      [this](World&, Renderer& r) { Draw(r); });
}

WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::Add(Renderer2D& renderer) {
    _renderers.push_back(renderer.Id());
}

void WorldRenderer::Remove(Renderer2D& renderer) {
    // Listing order means nothing (drawing sorts), so the last one fills the gap.
    auto it = std::find(_renderers.begin(), _renderers.end(), renderer.Id());
    if (it == _renderers.end()) return;
    *it = _renderers.back();
    _renderers.pop_back();
}

void WorldRenderer::AddCamera(Camera& camera) {
    _cameras.push_back(camera.Id());
}
// Erases in place and keeps the order, because MainCamera takes the first enabled camera in the
// list; moving the last one into the gap could change which camera wins.
void WorldRenderer::RemoveCamera(Camera& camera) {
    EraseId(_cameras, camera.Id());
}

Camera* WorldRenderer::MainCamera() const {
    for (ObjectId id : _cameras)
        if (auto* c = static_cast<Camera*>(Object::Resolve(id)); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// Turns the object's place in the tree into a sort key. A renderer that is component 1 of a child
// with sibling index 0, under a root with index 2, gets path {2, 0, 1} and depth 3. Parent links
// only lead upwards, so the levels are counted first and the path is then filled from the object
// back to the root.
void WorldRenderer::FillHierarchyPath(const Renderer2D& renderer, Entry& entry) {
    const GameObject* object = renderer.gameObject();
    int depth = 0;
    for (const GameObject* o = object; o; o = o->parent()) ++depth;
    int level = depth - 1;
    for (const GameObject* o = object; o; o = o->parent(), --level)
        if (level < kMaxSortDepth) entry.path[level] = Index16(static_cast<size_t>(o->siblingIndex()));
    const int used = std::min(depth, kMaxSortDepth);
    size_t component = 0;
    while (component < object->componentCount() && object->component(component) != &renderer) ++component;
    entry.path[used] = Index16(component);
    entry.depth = used + 1;
}

bool WorldRenderer::Before(const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    // A parent's path is a prefix of its children's, so it sorts first and is drawn under them.
    return std::lexicographical_compare(a.path.begin(), a.path.begin() + a.depth, b.path.begin(),
                                        b.path.begin() + b.depth);
}

void WorldRenderer::Draw(Renderer& renderer) {
    // Reset before the early return, so a frame without a camera reports zeros.
    _stats = {};
    Camera* camera = MainCamera();
    if (!camera || !renderer.IsOpen()) return;
    const Vec2 size = renderer.Size();
    const Affine2D view = camera->WorldToScreenMatrix(size);
    if (camera->clearBackground) renderer.FillRect({0, 0, size.x, size.y}, AsColor(camera->backgroundColor));

    _entries.clear();
    for (ObjectId id : _renderers) {
        auto* r = static_cast<Renderer2D*>(Object::Resolve(id));
        if (!r || !r->IsActiveAndEnabled()) continue;
        Entry e;
        e.renderer = r;
        e.objectToWorld = ObjectToWorld(*r->gameObject());
        Rect bounds;
        if (!r->WorldBounds(e.objectToWorld, bounds)) continue;
        const Rect onScreen = TransformedBounds(view, bounds);
        // Touching an edge counts as on screen. On a screen 800 wide, a box with x -50 and w 40
        // ends at -10 and is culled.
        if (onScreen.x > size.x || onScreen.y > size.y || onScreen.x + onScreen.w < 0 ||
            onScreen.y + onScreen.h < 0) {
            ++_stats.culled;
            continue;
        }
        e.layer = static_cast<int>(r->sortingLayer);
        e.order = r->sortingOrder;
        FillHierarchyPath(*r, e);
        _entries.push_back(e);
    }
    std::sort(_entries.begin(), _entries.end(), Before);

    WorldDrawContext ctx{renderer, view, {}, {}, _points};
    for (const Entry& e : _entries) {
        ctx.objectToWorld = e.objectToWorld;
        ctx.objectToScreen = view * e.objectToWorld;
        e.renderer->Draw(ctx);
    }
    _stats.drawn = static_cast<int>(_entries.size());
}

}  // namespace engine
