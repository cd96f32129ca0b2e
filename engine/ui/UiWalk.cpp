/*
 * Folds the UI components of objects into a running UiState. StateOf resolves a single element by
 * climbing to its topmost enabled canvas and folding back down the recorded chain, while
 * ApplyObject does one step for the tree walk. Both use the same Apply, which expects the parent's
 * state in `s` and leaves the object's own there.
 */
#include "engine/ui/UiWalk.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace UiWalk {
namespace {

// Receives the components from ScanComponents. The rect is only remembered here, and Apply
// resolves it once the scan has succeeded.
struct Folder {
    UiState& s;
    ObjectInfo& info;
    const RectTransform* rt = nullptr;

    void OnRect(const RectTransform& r) { rt = &r; }
    void OnGraphic(engine::Graphic& g) {
        if (info.graphicCount < kMaxGraphicsPerObject) info.graphics[info.graphicCount++] = &g;
    }
    void OnGroup(const CanvasGroup& g) {
        // An inherited alpha of 0.5 under a group at 0.5 gives 0.25. Clamping makes a group at 1.5
        // count as 1, so it cannot brighten what its parents faded.
        s.alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g.interactable;
        s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
    }
    void OnNestedCanvas(const Canvas&) {}
};

// On false, groups scanned before the stop may already be folded into `s`, so the caller must
// discard that state.
bool Apply(const GameObject& o, UiState& s, ObjectInfo& info, const Canvas* walkRoot, bool applyRect) {
    Folder f{s, info};
    if (!ScanComponents(o, walkRoot, f)) return false;
    if (f.rt) {
        info.clipsChildren = f.rt->clipChildren();
        if (applyRect) {
            Vec2 ppu = s.ppu;
            s.rect = f.rt->ComputeScreenRect(s.rect, ppu);
            s.ppu = ppu;
        }
    }
    return true;
}

}  // namespace

Canvas* CanvasOf(const GameObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (c->IsUiComponent() && !c->IsDestroying() &&
            static_cast<const UiComponent*>(c)->uiKind() == UiComponent::Kind::Canvas)
            return static_cast<Canvas*>(static_cast<UiComponent*>(c));
    }
    return nullptr;
}

UiState ScreenState(UiService& ui, const Canvas* canvas) {
    const Vec2 screen = ui.screenSize();
    // Without a canvas the width alone sets the scale: twice the reference width gives 2.
    const float scale =
        canvas ? canvas->ScaleFactor(screen) : (screen.x > 0 ? screen.x / Canvas::kReferenceResolution.x : 1);
    UiState s;
    s.rect = {0, 0, screen.x, screen.y};
    s.ppu = {scale, scale};
    s.clip = s.rect;
    return s;
}

bool ApplyObject(const GameObject& o, UiState& s, ObjectInfo& info, const Canvas* walkRoot) {
    // StateOf calls Apply directly and so skips this test: it also resolves elements that are
    // inactive.
    if (!o.activeSelf() || o.IsDestroying()) return false;
    return Apply(o, s, info, walkRoot, true);
}

void ClipToRect(UiState& s) {
    const float x0 = std::max(s.clip.x, s.rect.x), y0 = std::max(s.clip.y, s.rect.y);
    const float x1 = std::min(s.clip.x + s.clip.w, s.rect.x + s.rect.w);
    const float y1 = std::min(s.clip.y + s.clip.h, s.rect.y + s.rect.h);
    // A clip spanning 0 to 100 and a rect spanning 80 to 130 leave 80 to 100. With no overlap the
    // size becomes 0, not negative.
    s.clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    s.clipped = true;
}

UiState StateOf(const GameObject& target, ObjectInfo* info) {
    // Main thread only: the chain buffer is reused so that hit tests and rect queries do not allocate.
    static std::vector<const GameObject*> chain;
    chain.clear();
    const Canvas* top = nullptr;
    size_t topIndex = 0;
    for (const GameObject* o = &target; o; o = o->parent()) {
        chain.push_back(o);
        // The climb does not stop at the first canvas, so the last one found, the topmost, wins.
        if (const Canvas* c = CanvasOf(*o); c && c->enabled()) {
            top = c;
            topIndex = chain.size() - 1;
        }
    }
    UiService& ui = target.world().Service<UiService>();
    UiState s = ScreenState(ui, top);
    const size_t start = top ? topIndex : chain.size() - 1;
    ObjectInfo scratch;
    // Runs from `start` down to 0, the target, so parents are folded before children; the test
    // before the decrement keeps the unsigned index from wrapping.
    for (size_t i = start + 1; i-- > 0;) {
        ObjectInfo& here = (i == 0 && info) ? *info : scratch;
        here.graphicCount = 0;
        here.clipsChildren = false;
        // A top-level canvas is the screen, whatever its own rect says.
        Apply(*chain[i], s, here, nullptr, !(top && i == topIndex));
        // The target's own clipping applies to its children, not to itself, so index 0 is left
        // out.
        if (i > 0 && here.clipsChildren) ClipToRect(s);
    }
    return s;
}

}  // namespace UiWalk
}  // namespace engine
