#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiState.h"

namespace engine {

class UiService;

// Walking UI trees: the state of one element from the top (for screen rects and hit tests of a
// single element) and the depth-first walk of a canvas in drawing order (for drawing and ray casts).
namespace UiWalk {

// Graphics one object can carry in a single walk step; more are ignored (one or two is usual).
constexpr int kMaxGraphicsPerObject = 8;

// What one walk step found on an object.
struct ObjectInfo {
    Graphic* graphics[kMaxGraphicsPerObject];
    int graphicCount = 0;
    bool clipsChildren = false;
};

// The components of one object that a walk step uses, in component order, handed to `parts`:
//   parts.OnRect(const RectTransform&)      the first one only
//   parts.OnGraphic(Graphic&)               enabled ones
//   parts.OnGroup(const CanvasGroup&)       enabled ones
//   parts.OnNestedCanvas(const Canvas&)     enabled canvases other than `walkRoot` (with it given)
// False, part way through, at a nested canvas that sorts on its own: the walk does not enter it.
// The tree walk and the recorded draw list both read objects through this, so they cannot differ.
template <typename Parts>
bool ScanComponents(const GameObject& o, const Canvas* walkRoot, Parts& parts) {
    bool haveRect = false;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        const Component* c = o.component(i);
        if (c->IsDestroying() || !c->IsUiComponent()) continue;
        const auto* u = static_cast<const UiComponent*>(c);
        switch (u->uiKind()) {
            case UiComponent::Kind::RectTransform:
                if (!haveRect) parts.OnRect(*static_cast<const RectTransform*>(u));
                haveRect = true;
                break;
            case UiComponent::Kind::Graphic:
                if (c->enabled()) parts.OnGraphic(*const_cast<Graphic*>(static_cast<const Graphic*>(u)));
                break;
            case UiComponent::Kind::CanvasGroup:
                if (c->enabled()) parts.OnGroup(*static_cast<const CanvasGroup*>(u));
                break;
            case UiComponent::Kind::Canvas: {
                const auto* cv = static_cast<const Canvas*>(u);
                if (walkRoot && cv != walkRoot && cv->enabled()) {
                    parts.OnNestedCanvas(*cv);
                    if (cv->overrideSorting) return false;
                }
                break;
            }
        }
    }
    return true;
}

// The object's canvas, as GetComponent<Canvas> finds it, told apart by the UI flag instead of a
// dynamic_cast: the walks above ask it of every ancestor.
Canvas* CanvasOf(const GameObject& o);

// The full-screen state a top-level canvas starts from (`canvas` may be null: default scale).
UiState ScreenState(UiService& ui, const Canvas* canvas);

// Folds one object into the state: its rect (when it has a RectTransform) and its canvas groups,
// and fills `info` with its enabled graphics in component order. False when the walk does not
// enter the object: inactive, being destroyed, or (with `walkRoot` given) a nested canvas that
// sorts on its own and so is walked in its own turn.
bool ApplyObject(const GameObject& o, UiState& s, ObjectInfo& info, const Canvas* walkRoot);

// The clip a child inherits from a parent that clips its children.
void ClipToRect(UiState& s);

// State of `target` resolved through every ancestor up to its top-level canvas (the screen at the
// default scale when it is in no canvas). `info` gets the target's own graphics when given.
UiState StateOf(const GameObject& target, ObjectInfo* info = nullptr);

// Depth-first walk of one sort-root canvas in drawing order (parents before children, siblings in
// order). For each walked object:
//   visitor.Visit(GameObject&, const UiState&, const ObjectInfo&)
//   visitor.EnterClip(const UiState&) and visitor.LeaveClip() around the children of a clipping rect.
template <typename Visitor>
void WalkChildren(const GameObject& o, const UiState& parent, bool clips, const Canvas* root,
                  Visitor& visitor) {
    if (o.childCount() == 0) return;
    UiState s = parent;
    if (clips) {
        ClipToRect(s);
        visitor.EnterClip(s);
    }
    for (size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& child = *o.child(i);
        UiState cs = s;
        ObjectInfo info;
        if (!ApplyObject(child, cs, info, root)) continue;
        visitor.Visit(const_cast<GameObject&>(child), cs, info);
        WalkChildren(child, cs, info.clipsChildren, root, visitor);
    }
    if (clips) visitor.LeaveClip();
}

template <typename Visitor>
void WalkCanvas(const Canvas& canvas, Visitor& visitor) {
    const GameObject& o = *canvas.gameObject();
    ObjectInfo info;
    const UiState s = StateOf(o, &info);
    // A nested canvas inside a scroll viewport is still cut by it.
    if (s.clipped) visitor.EnterClip(s);
    visitor.Visit(const_cast<GameObject&>(o), s, info);
    WalkChildren(o, s, info.clipsChildren, &canvas, visitor);
    if (s.clipped) visitor.LeaveClip();
}

}  // namespace UiWalk
}  // namespace engine
