/*
 * Keeps canvases and layout controllers as object ids and resolves them at each use, skipping an
 * id that no longer resolves. The layout pass collects the controllers that need a rebuild,
 * rebuilds them deepest first and repeats until a pass finds none or the pass limit is reached.
 * The scene version and screen size of the last settled pass are remembered, so that a quiet frame
 * can skip the wider check. Sprite shapes are cached by path and the draw list is created on first
 * request.
 */
#include "engine/ui/UiService.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Counts ancestors: a root object is 0 and its direct child is 1.
int Depth(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

// Hierarchy order: true when `a` comes before `b` in a depth-first walk of the scene.
bool HierarchyBefore(const GameObject& a, const GameObject& b) {
    // An object is not before itself. Without this test the paths of two canvases on one object
    // would agree to the end and each would count as before the other, which breaks the sort.
    if (&a == &b) return false;
    constexpr int kMaxDepth = 64;
    const GameObject* pa[kMaxDepth];
    const GameObject* pb[kMaxDepth];
    int na = 0, nb = 0;
    // Both paths are filled from the object upwards, so the root sits at the highest index and the
    // object itself at 0.
    for (const GameObject* o = &a; o && na < kMaxDepth; o = o->parent()) pa[na++] = o;
    for (const GameObject* o = &b; o && nb < kMaxDepth; o = o->parent()) pb[nb++] = o;
    // Walk down from the roots while the paths agree.
    int i = na - 1, j = nb - 1;
    // For Root/Panel/A and Root/Panel/B both indices start at 2, pass Root and Panel, and stop at
    // 0, where the sibling indices of A and B decide. Objects under different roots stop at once,
    // and the roots' own sibling indices decide.
    while (i >= 0 && j >= 0 && pa[i] == pb[j]) {
        --i;
        --j;
    }
    if (i < 0) return true;   // a is an ancestor of b
    if (j < 0) return false;  // b is an ancestor of a
    return pa[i]->siblingIndex() < pb[j]->siblingIndex();
}

template <typename T>
void RemoveId(std::vector<ObjectId>& list, const T& o) {
    std::erase(list, o.Id());
}

}  // namespace

UiService::UiService(World& world) : _world(world) {}
// Defined here because the header only forward-declares UiDrawList and Shape, and their unique_ptr
// members need the full types to delete them.
UiService::~UiService() = default;

void UiService::SetScreenSize(Vec2 px) {
    // Rounded before the check, so a side of 0.4 becomes 0 and is refused, while 0.5 becomes 1 and
    // passes.
    const int w = static_cast<int>(std::lround(px.x)), h = static_cast<int>(std::lround(px.y));
    if (w <= 0 || h <= 0) {
        Log::Error("UI screen size {}x{} ignored: both sides must be positive", px.x, px.y);
        return;
    }
    _world.screen.width = w;
    _world.screen.height = h;
}

void UiService::Register(Canvas& canvas) {
    // Registering twice keeps one entry; a second one would put the canvas into the sorted list
    // twice.
    if (std::find(_canvases.begin(), _canvases.end(), canvas.Id()) == _canvases.end())
        _canvases.push_back(canvas.Id());
}
void UiService::Unregister(Canvas& canvas) {
    RemoveId(_canvases, canvas);
}

void UiService::Register(LayoutController& controller) {
    if (std::find(_controllers.begin(), _controllers.end(), controller.Id()) == _controllers.end())
        _controllers.push_back(controller.Id());
}
void UiService::Unregister(LayoutController& controller) {
    RemoveId(_controllers, controller);
}

const std::vector<Canvas*>& UiService::SortedCanvases() {
    _sorted.clear();
    for (ObjectId id : _canvases) {
        // The cast relies on this list holding only ids added by the Canvas overload of Register.
        auto* c = static_cast<Canvas*>(Object::Resolve(id));
        if (c && c->IsActiveAndEnabled() && !c->IsDestroying() && c->IsSortRoot()) _sorted.push_back(c);
    }
    // A handful of canvases, sorted every frame: an insertion sort is stable like std::stable_sort
    // without the buffer that one allocates each call.
    const auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return HierarchyBefore(*a->gameObject(), *b->gameObject());
    };
    for (size_t i = 1; i < _sorted.size(); ++i) {
        Canvas* c = _sorted[i];
        size_t j = i;
        // Entries that belong after `c` shift one place right to open its slot. With sorting
        // orders 0, 2, 1 the last step moves 2 right, stops at 0 and gives 0, 1, 2. The comparison
        // is strict, so equal entries keep their order.
        for (; j > 0 && before(c, _sorted[j - 1]); --j) _sorted[j] = _sorted[j - 1];
        _sorted[j] = c;
    }
    return _sorted;
}

UiDrawList& UiService::drawList() {
    if (!_drawList) _drawList = std::make_unique<UiDrawList>();
    return *_drawList;
}

void UiService::UpdateLayouts() {
    for (int pass = 0;; ++pass) {
        // Rebuilds move and resize things, so every pass after the first looks at the scene again.
        const bool sceneChanged = pass > 0 || _world.sceneVersion() != _settledScene ||
                                  _world.screen.width != _settledWidth ||
                                  _world.screen.height != _settledHeight;
        _dirty.clear();
        for (ObjectId id : _controllers) {
            auto* c = static_cast<LayoutController*>(Object::Resolve(id));
            // The need is asked for last, so a controller that is inactive or being destroyed is
            // not asked at all.
            if (c && c->IsActiveAndEnabled() && !c->IsDestroying() && c->TakeRebuildNeed(sceneChanged))
                _dirty.push_back(c);
        }
        if (_dirty.empty()) {
            // Recorded only when a pass found nothing to do. The version is read after the
            // rebuilds, so changes they made themselves do not count as a new scene on the next
            // call.
            _settledScene = _world.sceneVersion();
            _settledWidth = _world.screen.width;
            _settledHeight = _world.screen.height;
            return;
        }
        // Passes 0 to 5 may rebuild. Pass 6 only collects: it returns above if the last rebuild
        // settled things, and otherwise gives up here with `_dirty` still holding the culprits for
        // the warning.
        if (pass == kMaxLayoutPasses) break;
        // Deepest first, so a parent sees its children's final sizes; on one object fitters first.
        std::stable_sort(_dirty.begin(), _dirty.end(),
                         [](const LayoutController* a, const LayoutController* b) {
                             // A controller at depth 3 runs before one at depth 1. At equal depth
                             // the lower order() goes first, and full ties keep registration
                             // order.
                             const int da = Depth(*a->gameObject()), db = Depth(*b->gameObject());
                             return da != db ? da > db : a->order() < b->order();
                         });
        for (LayoutController* c : _dirty) {
            // Stays set through Rebuilt() as well, and goes back to null once the whole list is
            // done.
            _rebuilding = c->gameObject();
            c->Rebuild();
            c->Rebuilt();
        }
        _rebuilding = nullptr;
    }
    // Left for the next frame, which tries again; said once, not every frame.
    for (LayoutController* c : _dirty) c->SetDirty();
    if (!_warnedUnsettled)
        Log::Warn(
            "UI layout did not settle after {} passes: '{}' and the layouts around it keep resizing each "
            "other",
            kMaxLayoutPasses, _dirty.front()->gameObject()->Path());
    _warnedUnsettled = true;
}

const Shape* UiService::FindShape(const TemplateRef& sprite) {
    auto it = _shapes.find(sprite.path);
    if (it != _shapes.end()) return it->second.shape.get();
    ShapeEntry entry;
    std::string text, error;
    if (!Content::ReadText(_world, sprite.path, text, error)) {
        Log::Error("UI sprite '{}': {}", sprite.path, error);
    } else {
        auto shape = std::make_unique<Shape>();
        std::vector<std::string> errors;
        if (ParseShape(text, sprite.path, *shape, errors)) {
            entry.shape = std::move(shape);
        } else {
            std::string all;
            for (auto& e : errors) all += (all.empty() ? "" : "; ") + e;
            Log::Error("UI sprite '{}' cannot be drawn: {}", sprite.path, all);
        }
    }
    // A failed sprite is stored too, with a null shape, so its file is not read or its error
    // logged again. The Shape lives on the heap, so the returned pointer survives later growth of
    // the map.
    return _shapes.emplace(sprite.path, std::move(entry)).first->second.shape.get();
}

Vec2 UiService::MeasureText(std::string_view text, float pixelSize, bool bold, float maxWidthPx) {
    return _renderer ? _renderer->MeasureText(text, pixelSize, bold, maxWidthPx) : Vec2{};
}

}  // namespace engine
