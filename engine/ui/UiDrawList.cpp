/*
 * Flattens the walk over the sort-root canvases into a list of operations and replays it on each
 * draw with freshly computed states. Draw first asks Stale, and records again when the scene
 * version, the canvas list or a nested canvas's sorting flag has changed. Operations are stored
 * depth first, so a state slot is filled before the children that start from it read it. The
 * recording holds raw pointers, so the scene version must change whenever a recorded object or
 * component goes away.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>

namespace engine {
namespace {

// What the recording keeps of one object.
struct Recorder {
    // Graphics and groups go straight into the shared lists, so a scan that ends in not entering
    // the object has to be rolled back by the caller.
    std::vector<Graphic*>& graphics;
    std::vector<const CanvasGroup*>& groups;
    std::vector<const Canvas*>& nested;
    const RectTransform* rect = nullptr;
    int graphicCount = 0;

    void OnRect(const RectTransform& r) { rect = &r; }
    void OnGraphic(engine::Graphic& g) {
        // Graphics past the cap are dropped without being counted, which keeps graphicCount equal
        // to the length of the node's range.
        if (graphicCount == UiWalk::kMaxGraphicsPerObject) return;
        graphics.push_back(&g);
        ++graphicCount;
    }
    void OnGroup(const CanvasGroup& g) { groups.push_back(&g); }
    void OnNestedCanvas(const Canvas& c) { nested.push_back(&c); }
};

}  // namespace

// Hands out an index because the vector may move as it grows. Slots are added while recording,
// never during replay, so Draw can hold references into _states.
int32_t UiDrawList::NewSlot() {
    _states.emplace_back();
    return static_cast<int32_t>(_states.size() - 1);
}

bool UiDrawList::Stale(const UiService& ui, const std::vector<Canvas*>& canvases) const {
    if (ui.world().sceneVersion() != _sceneVersion) return true;
    // Order counts as well as membership, since the roots are replayed in the order they were
    // recorded.
    if (!std::equal(canvases.begin(), canvases.end(), _canvases.begin(), _canvases.end())) return true;
    // A plain field the game may flip at any time: it decides whether the walk enters the canvas.
    for (const NestedCanvas& n : _nested)
        if (n.canvas->overrideSorting != n.overrideSorting) return true;
    return false;
}

void UiDrawList::Record(UiService& ui, const std::vector<Canvas*>& canvases) {
    ++_recordings;
    _sceneVersion = ui.world().sceneVersion();
    _canvases.assign(canvases.begin(), canvases.end());
    _nested.clear();
    _roots.clear();
    _nodes.clear();
    _ops.clear();
    _graphics.clear();
    _groups.clear();
    _states.clear();
    for (const Canvas* canvas : canvases) {
        // The operation count is unknown until the children are recorded, so it starts at 0 and is
        // filled in below.
        Root root{canvas, NewSlot(), static_cast<uint32_t>(_ops.size()), 0};
        // The canvas's own state and graphics are read every frame (UiWalk::StateOf), but whether
        // its children are clipped belongs to the shape recorded here.
        const RectTransform* rt = canvas->gameObject()->GetComponent<RectTransform>();
        RecordChildren(*canvas->gameObject(), root.slot, rt && rt->clipChildren(), canvas);
        root.opCount = static_cast<uint32_t>(_ops.size()) - root.firstOp;
        _roots.push_back(root);
    }
}

// `slot` is where the state of `o` will be at replay. For a canvas holding a clipping A with one
// child B, the slots are 0 canvas, 1 A, 2 A clipped, 3 B, and the operations are Visit A,
// EnterClip 1 to 2, Visit B, LeaveClip.
void UiDrawList::RecordChildren(const GameObject& o, int32_t slot, bool clips, const Canvas* root) {
    if (o.childCount() == 0) return;
    int32_t base = slot;
    if (clips) {
        // The children start from a clipped copy, while the object's own slot and its graphics,
        // drawn by the earlier Visit, stay uncut by its own clip.
        base = NewSlot();
        _ops.push_back({Op::Kind::EnterClip, slot, base});
    }
    // One scratch list serves all recursion levels: its entries are copied into _nested before the
    // recursive call, and it is cleared for the next child.
    std::vector<const Canvas*>& nested = _scratchNested;
    for (size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& child = *o.child(i);
        if (!child.activeSelf() || child.IsDestroying()) continue;
        nested.clear();
        Recorder r{_graphics, _groups, nested};
        const size_t graphicsBefore = _graphics.size(), groupsBefore = _groups.size();
        const bool enters = UiWalk::ScanComponents(child, root, r);
        // Kept even for a canvas the walk does not enter, so that Stale notices when its flag
        // flips back.
        for (const Canvas* c : nested) _nested.push_back({c, c->overrideSorting});
        if (!enters) {
            // Removes what the scan added before it gave up; otherwise these graphics and groups
            // would stay in the lists with no node covering them.
            _graphics.resize(graphicsBefore);
            _groups.resize(groupsBefore);
            continue;
        }
        Node node{r.rect,
                  base,
                  NewSlot(),
                  static_cast<uint32_t>(graphicsBefore),
                  static_cast<uint32_t>(r.graphicCount),
                  static_cast<uint32_t>(groupsBefore),
                  static_cast<uint32_t>(_groups.size() - groupsBefore)};
        const int32_t self = node.self;
        _nodes.push_back(node);
        _ops.push_back({Op::Kind::Visit, static_cast<int32_t>(_nodes.size() - 1), 0});
        RecordChildren(child, self, r.rect && r.rect->clipChildren(), root);
    }
    if (clips) _ops.push_back({Op::Kind::LeaveClip, 0, 0});
}

void UiDrawList::Draw(UiService& ui, const std::vector<Canvas*>& canvases, UiDrawContext& ctx) {
    if (Stale(ui, canvases)) Record(ui, canvases);
    Renderer& renderer = ctx.renderer;
    for (const Root& root : _roots) {
        UiWalk::ObjectInfo info;
        const UiState s = UiWalk::StateOf(*root.canvas->gameObject(), &info);
        // A nested canvas inside a scroll viewport is still cut by it.
        if (s.clipped) renderer.PushClip(s.clip);
        // The canvas's own graphics come first, so its children are drawn over them.
        for (int i = 0; i < info.graphicCount; ++i) info.graphics[i]->Draw(ctx, s);
        _states[root.slot] = s;
        for (uint32_t k = root.firstOp; k < root.firstOp + root.opCount; ++k) {
            const Op& op = _ops[k];
            switch (op.kind) {
                case Op::Kind::Visit: {
                    const Node& n = _nodes[op.a];
                    UiState& cs = _states[n.self];
                    // Starting from a full copy of the base state is what passes alpha, clip and
                    // scale down to an object with no rect or groups.
                    cs = _states[n.base];
                    for (uint32_t g = n.firstGroup; g < n.firstGroup + n.groupCount; ++g) {
                        const CanvasGroup& group = *_groups[g];
                        // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. The two
                        // flags can be turned off by a group but not back on by one further down.
                        cs.alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
                        cs.interactable = cs.interactable && group.interactable;
                        cs.blocksRaycasts = cs.blocksRaycasts && group.blocksRaycasts;
                    }
                    if (n.rect) {
                        Vec2 ppu = cs.ppu;
                        // Until this assignment cs.rect still holds the parent's rect, which is
                        // what the computation needs as its input.
                        cs.rect = n.rect->ComputeScreenRect(cs.rect, ppu);
                        cs.ppu = ppu;
                    }
                    for (uint32_t g = n.firstGraphic; g < n.firstGraphic + n.graphicCount; ++g)
                        _graphics[g]->Draw(ctx, cs);
                    break;
                }
                case Op::Kind::EnterClip: {
                    UiState& clipped = _states[op.b];
                    // Copy before narrowing, so the unclipped state in slot `a` survives.
                    clipped = _states[op.a];
                    UiWalk::ClipToRect(clipped);
                    renderer.PushClip(clipped.clip);
                    break;
                }
                case Op::Kind::LeaveClip:
                    renderer.PopClip();
                    break;
            }
        }
        if (s.clipped) renderer.PopClip();
    }
}

}  // namespace engine
