#pragma once

namespace engine {

class GameObject;
class RectTransform;

// Entry points to the layout pass. Layouts normally settle on their own at the start of each frame
// and before drawing; these are for code that needs positions at once, in the same frame.
class LayoutRebuilder {
public:
    // Lays out `rect`'s subtree now (deepest layouts first), then the layouts above it that
    // position or size it. Null does nothing.
    static void ForceRebuild(RectTransform* rect);
    // Marks the layout controllers on `object` and on its parent to be redone in the next pass:
    // a change in an element's size or presence can move its siblings.
    static void MarkForRebuild(const GameObject& object);
};

}  // namespace engine
