#pragma once
#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Draws the game's frames, in a window or in memory. Everything is in screen pixels of the game's
// fixed screen (origin top-left, y down); a window of another size shows that screen scaled and
// letterboxed. Every shape goes through SDL_RenderGeometry, so the windowed and the headless
// renderer cover the same pixels (edges aside). Calls on a renderer that is not open do nothing.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False, with the reason logged, when no window or surface could be made. Missing fonts are
    // not a failure: text is then skipped and the error logged once. A window needs a display the
    // player can see: the video library's stand-in drivers ("offscreen", "dummy") count as none unless
    // asked for by SDL_VIDEODRIVER.
    bool Open(const RendererOptions& options);
    // Why the last Open failed, in a line for the player; empty after a success.
    const std::string& openError() const;
    // The last Open failed for want of a display (the message then suggests --headless).
    bool noDisplay() const;
    void Close();
    bool IsOpen() const;
    bool IsHeadless() const;
    bool HasFont() const;
    bool IsAntialiased() const;

    int Width() const;
    int Height() const;
    Vec2 Size() const;

    // Starts a frame filled with `clear`. Clips left pushed from the previous frame are dropped.
    void BeginFrame(Color clear);
    // Finishes the frame: a window shows it; headless it stays in memory for SavePng.
    void EndFrame();

    void FillRect(const Rect& rect, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    void FillCircle(Vec2 center, float radius, Color color);
    // Radii along x and y before `rotation` (radians, clockwise on screen).
    void FillEllipse(Vec2 center, Vec2 radii, Color color, float rotation = 0);
    // A simple outline, convex or concave, either winding.
    void FillPolygon(std::span<const Vec2> points, Color color);
    // FillPolygon for outlines known to be convex: skips the ear clipping.
    void FillConvexPolygon(std::span<const Vec2> points, Color color);
    // Triangles already cut by the caller: indices into points, three per triangle. Where the engine
    // fills shapes itself with soft edges, `points` is taken as the outline the triangles cut.
    void FillIndexed(std::span<const Vec2> points, std::span<const int> indices, Color color);
    void StrokeLine(Vec2 a, Vec2 b, float thickness, Color color);
    // Three vertices per triangle, colours blended across each.
    void FillTriangles(std::span<const Vertex> vertices);

    // Limits drawing to `rect` intersected with the clip already in force, until the matching
    // PopClip. An empty intersection draws nothing (it never means "no clip").
    void PushClip(const Rect& rect);
    void PopClip();

    // Draws rich text (see ParseRichText) inside `rect`.
    void DrawText(std::string_view text, const Rect& rect, const TextStyle& style);
    // Size the text takes when set with this size and boldness; maxWidth > 0 wraps at that width.
    // Zero when no font could be loaded.
    Vec2 MeasureText(std::string_view text, float size, bool bold = false, float maxWidth = 0);
    // Line height of the font at this size, in pixels.
    float LineHeight(float size, bool bold = false);

    // The current frame as pixels (0xAARRGGBB, alpha 255).
    bool ReadPixels(Image& out);
    // Writes the current frame as PNG; false, with the reason logged, when it cannot.
    bool SavePng(const std::string& path);

    // Window events since the last call; always empty headless.
    std::vector<InputEvent> PollEvents();
    // Holds a windowed loop to 60 frames a second when presentation does not wait for the display
    // (no vsync, or the software renderer). Returns at once headless: headless runs step as fast
    // as they can on a fixed time step.
    void WaitForNextFrame();
    // Starts or stops the window's text input (the on-screen keyboard stand-in); off at first.
    // Key presses arrive either way.
    void SetTextInput(bool on);

    const RenderStats& Stats() const;
    // Bounds of the rendered-text cache: blocks kept and total texture pixels; the least recently
    // drawn go first.
    void SetTextCacheLimits(size_t maxBlocks, size_t maxPixels);
    size_t TextCacheSize() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
