#pragma once
#include "engine/math/Vec.h"
#include "engine/render/Color.h"

#include <cstdint>
#include <string>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// How a block of text is set inside its rectangle. Text that does not fit overflows the rectangle
// rather than being cut; clip with Renderer::PushClip where that matters.
struct TextStyle {
    float size = 24;  // font size in screen pixels (the em height), rounded to whole pixels
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = false;             // break lines at the rectangle's width; '\n' always breaks
    bool bold = false;             // the whole block; <b> tags make parts bold
    Color color = Color::White();  // colour of text outside <color> tags; its alpha fades all of it
};

// A corner of a triangle for Renderer::FillTriangles, in screen pixels.
struct Vertex {
    Vec2 position;
    Color color;
};

enum class Key { Enter, Escape, Backspace, Other };

// What the window reports, already mapped to the game's screen. The mouse stands in for a finger:
// moves are reported only while the button is held, as a touch screen would.
struct InputEvent {
    enum class Type {
        PointerDown,  // position
        PointerMove,  // position, only between down and up
        PointerUp,    // position; also sent when the window loses the pointer mid-drag
        Text,         // text: UTF-8 typed by the player
        KeyPress,     // key
        Quit,         // the window was closed
        Resized,      // windowWidth, windowHeight: the new window size
        Pause,        // the window was minimised or hidden: the game goes to the background
        Resume,       // the window is in sight again
    };
    Type type = Type::Quit;
    Vec2 position;  // game screen pixels, origin top-left; outside the screen in the letterbox bars
    std::string text;
    Key key = Key::Other;
    int windowWidth = 0, windowHeight = 0;
};

struct RendererOptions {
    int width = 624, height = 1344;  // the game's screen in pixels, whatever the window's size
    bool headless = true;            // draw into memory: no window, no display, no video subsystem
    std::string title = "Vornik";
    bool vsync = true;  // windowed only; without it (or when the driver ignores it) frames are capped at 60
    // Soft one-pixel edges on filled shapes. Left unset, windows get them (the GPU blends for free)
    // and headless drawing does not (the software rasteriser pays per blended triangle).
    enum class Antialias { Auto, On, Off } antialias = Antialias::Auto;
    // Font files; empty means the VORNIK_FONT / VORNIK_FONT_BOLD environment variables, then
    // DejaVu Sans from the system's font folder. A missing bold face falls back to a synthetic bold.
    std::string fontPath;
    std::string boldFontPath;
};

// Counters of the current frame (reset by BeginFrame), for benchmarks and tests.
struct RenderStats {
    int triangles = 0;
    int geometryBatches = 0;  // SDL_RenderGeometry calls
    int texts = 0;
    int textCacheMisses = 0;   // blocks laid out or rendered anew this frame
    int64_t pixelsFilled = 0;  // by shapes drawn straight into the frame (headless), the clear included
};

}  // namespace engine
