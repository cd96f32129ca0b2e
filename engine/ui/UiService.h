#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vec.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class LayoutController;
class Renderer;
class UiDrawList;
struct Shape;

// The UI's per-world state: the screen the canvases scale to, the live canvases and layout
// controllers, the layout pass, and the sprite shapes images draw. Created on first use.
class UiService : public WorldService {
public:
    // Rebuilding one controller can dirty its parent; a handful of passes settles any sane nesting
    // and stops a layout that fights itself from spinning.
    static constexpr int kMaxLayoutPasses = 6;

    explicit UiService(World& world);
    ~UiService() override;

    World& world() const { return _world; }

    // The screen in pixels that canvases fill: the world's screen (the game's, not the window's,
    // set by the program from --size). SetScreenSize changes the world's.
    Vec2 screenSize() const {
        return {static_cast<float>(_world.screen.width), static_cast<float>(_world.screen.height)};
    }
    void SetScreenSize(Vec2 px);

    // Applies every layout that changed: runs before UI events and before drawing, so hit tests
    // and pictures always see current positions.
    void UpdateLayouts();

    // Sort-root canvases in drawing order, back to front. Valid until the next call.
    const std::vector<Canvas*>& SortedCanvases();

    // The drawing walk kept between frames (DrawUi).
    UiDrawList& drawList();

    // A sprite by content path, parsed once; null (the error logged once) when it cannot be read.
    const Shape* FindShape(const TemplateRef& sprite);

    // Text preferred sizes come from the renderer's font metrics; without one (tests, before the
    // first frame) a text keeps its current size in layouts. The renderer must outlive the use, or
    // be unset with null first.
    void SetRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* renderer() const { return _renderer; }
    // Size in pixels of the text set at `pixelSize`; zero without a renderer or font.
    Vec2 MeasureText(std::string_view text, float pixelSize, bool bold, float maxWidthPx);

    void EarlyUpdate(World&) override { UpdateLayouts(); }
    void Render(World&) override { UpdateLayouts(); }

    // --- used by the components ---
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(LayoutController& controller);
    void Unregister(LayoutController& controller);
    // The object whose layout is being rebuilt: what its controllers do to its children does not
    // mark them dirty again.
    const GameObject* rebuilding() const { return _rebuilding; }

private:
    struct ShapeEntry {
        std::unique_ptr<Shape> shape;  // null when the file failed
    };

    World& _world;
    std::vector<ObjectId> _canvases;
    std::vector<ObjectId> _controllers;
    std::vector<Canvas*> _sorted;
    std::vector<LayoutController*> _dirty;
    const GameObject* _rebuilding = nullptr;
    bool _warnedUnsettled = false;
    // What the last settled layout pass saw: with the same scene version and screen, no scene
    // signature can have changed (marks bump the version too), so only field signatures are read.
    uint64_t _settledScene = UINT64_MAX;
    int _settledWidth = 0, _settledHeight = 0;
    std::unordered_map<std::string, ShapeEntry> _shapes;
    Renderer* _renderer = nullptr;
    std::unique_ptr<UiDrawList> _drawList;
};

}  // namespace engine
