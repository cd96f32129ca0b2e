#pragma once
#include "engine/ui/UiState.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
class UiService;
struct UiDrawContext;

// The drawing walk of the sort-root canvases, kept flat between frames. Which objects are walked,
// which of their components count and where the clips go only change with the scene's shape
// (activation, the hierarchy, components added, enabled, disabled or destroyed, a clip turned on or
// off, a nested canvas sorting on its own or not), so that part is recorded once and the frame only
// re-reads what can change without telling anyone: rects, scales, canvas-group alpha, colours,
// texts, fills. Every frame draws exactly what the tree walk would.
class UiDrawList {
public:
    void Draw(UiService& ui, const std::vector<Canvas*>& canvases, UiDrawContext& ctx);

    // Times the recording was made again (for tests of when it goes stale).
    uint64_t recordings() const { return _recordings; }

private:
    struct Node {
        const RectTransform* rect;  // null: the object has none and passes its parent's rect on
        int32_t base;               // the state slot this object starts from
        int32_t self;               // its own slot
        uint32_t firstGraphic, graphicCount;
        uint32_t firstGroup, groupCount;
    };
    struct Op {
        enum class Kind : uint8_t { Visit, EnterClip, LeaveClip } kind;
        int32_t a = 0;  // Visit: the node; EnterClip: the slot clipped
        int32_t b = 0;  // EnterClip: the slot the clipped state goes to
    };
    struct Root {
        const Canvas* canvas;
        int32_t slot;  // where the canvas's own state goes each frame
        uint32_t firstOp, opCount;
    };
    struct NestedCanvas {
        const Canvas* canvas;
        bool overrideSorting;
    };

    bool Stale(const UiService& ui, const std::vector<Canvas*>& canvases) const;
    void Record(UiService& ui, const std::vector<Canvas*>& canvases);
    void RecordChildren(const GameObject& o, int32_t slot, bool clips, const Canvas* root);
    int32_t NewSlot();

    uint64_t _sceneVersion = UINT64_MAX;
    uint64_t _recordings = 0;
    std::vector<const Canvas*> _canvases;  // the sort roots recorded, in drawing order
    std::vector<NestedCanvas> _nested;     // canvases met inside them, whose sorting flag decides the walk
    std::vector<Root> _roots;
    std::vector<Node> _nodes;
    std::vector<Op> _ops;
    std::vector<Graphic*> _graphics;
    std::vector<const CanvasGroup*> _groups;
    std::vector<UiState> _states;
    std::vector<const Canvas*> _scratchNested;
};

}  // namespace engine
