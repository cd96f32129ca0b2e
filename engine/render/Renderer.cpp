#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/platform/StderrCapture.h"
#include "engine/render/Outline.h"
#include "engine/render/SpanFill.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Triangulate.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kFrameRate = 60;
// A new window may take at most this share of the display's usable area in each direction.
constexpr float kWindowFitShare = 0.92f;
// Width of the soft edge of anti-aliased shapes, in pixels.
constexpr float kFringe = 1.0f;
// Corners sharper than this miter (in half-widths) are cut back, so spikes do not shoot out.
constexpr float kMiterLimit = 2.0f;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

std::string Setting(const std::string& option, const char* envName, const char* fallback) {
    if (!option.empty()) return option;
    const char* env = std::getenv(envName);
    return env && *env ? std::string(env) : std::string(fallback);
}

Vec2 Perp(Vec2 v) {
    return {v.y, -v.x};
}

SpanFill::Box Intersect(const SpanFill::Box& a, const SpanFill::Box& b) {
    SpanFill::Box r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.Empty() ? SpanFill::Box{} : r;
}
int64_t Area(const SpanFill::Box& b) {
    return b.Empty() ? 0 : static_cast<int64_t>(b.x1 - b.x0) * (b.y1 - b.y0);
}
// Whole pixels, held to a range no screen reaches so that any float converts safely.
int PixelFloor(float v) {
    return !(v > -1e8f) ? -100000000 : v >= 1e8f ? 100000000 : static_cast<int>(std::floor(v));
}
int PixelCeil(float v) {
    return !(v > -1e8f) ? -100000000 : v >= 1e8f ? 100000000 : static_cast<int>(std::ceil(v));
}
// The pixels an outline may touch, soft edges included; empty for an outline that is not finite.
SpanFill::Box OuterBox(std::span<const Vec2> points) {
    const auto [x0, y0, x1, y1] = SpanFill::ExtentOf(points);
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return {};
    return {PixelFloor(x0), PixelFloor(y0), PixelCeil(x1), PixelCeil(y1)};
}
// For an outline that is an upright rectangle, the pixels it covers whole; empty otherwise.
SpanFill::Box UprightInnerBox(std::span<const Vec2> points) {
    if (points.size() != 4) return {};
    const auto [x0, y0, x1, y1] = SpanFill::ExtentOf(points);
    for (const Vec2& p : points)
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return {};
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return {};
    SpanFill::Box b{PixelCeil(x0), PixelCeil(y0), PixelFloor(x1), PixelFloor(y1)};
    return b.Empty() ? SpanFill::Box{} : b;
}

// Whether the window's renderer rasterises on the processor anyway: SDL's own software renderer, or
// OpenGL on a software implementation (a desktop without a graphics driver, a virtual display).
// There the engine's own fills are far cheaper than geometry taken through the GL pipeline, whose
// rasteriser threads also compete with everything else the machine runs.
bool DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The renderer's context is current once it exists; glGetString needs no headers this way.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string gl(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

struct Renderer::Impl {
    RendererOptions options;
    int width = 0, height = 0;
    bool open = false;
    bool headless = true;
    bool antialias = false;
    // Shapes of one colour are filled straight into the frame's pixels (see SpanFill) rather than
    // through SDL wherever the frame is a surface in memory: headless, and a window on a software
    // rasteriser.
    bool direct = false;
    SpanFill fill;
    SpanFill::Target frame;
    // SDL may hold draws (text, gradients) it has been given but not yet made; they go out before
    // the next pixel is written here, so the order of the calls is the order on screen.
    bool sdlPending = false;
    // In a frame drawn in memory every draw waits here until the frame is shown or read, so that
    // what a later opaque rectangle covers whole is never drawn: the clear under the camera's
    // background, the world under the interface's panels (see Replay).
    struct Command {
        enum class Kind : uint8_t { Box, Fill, Triangles, Text };
        Kind kind = Kind::Box;
        SpanFill::Box clip;    // the clip in force
        SpanFill::Box bounds;  // every pixel it may touch lies inside, and inside the clip
        SpanFill::Box hides;   // an opaque upright rectangle: the pixels it covers whole
        uint32_t argb = 0;
        uint32_t first = 0, count = 0;        // points, vertices or text pieces
        uint32_t triFirst = 0, triCount = 0;  // a cut outline's triangles; none when convex
    };
    std::vector<Command> commands;
    std::vector<Vec2> keptPoints;
    std::vector<int> keptTriangles;
    std::vector<SDL_Vertex> keptVertices;
    std::vector<TextRenderer::Quad> keptText;
    std::vector<char> covered;
    bool vsyncActive = false;
    bool software = true;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // the frame in memory: headless, or drawn in software for a window
    SDL_Texture* target = nullptr;   // windowed frame at the game's size, scaled into the window
    // The window's own renderer when the frame is drawn in memory and only shown through it (see
    // Open); `renderer` is then the software renderer of `surface`.
    SDL_Renderer* presenter = nullptr;

    // Geometry waits here until something else must be drawn in between, so a frame of shapes is
    // a handful of SDL_RenderGeometry calls rather than one per shape. A batch holds one kind of
    // geometry: opaque or blended.
    enum class Batch { Opaque, Blended };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Batch batch = Batch::Opaque;
    std::vector<SDL_Vertex> unshared;  // scratch for Flush
    std::vector<int> sequence;         // 0, 1, 2, ...

    std::vector<SDL_Rect> clips;
    bool clipEmpty = false;

    std::vector<Vec2> points;  // scratch outlines
    std::vector<int> cut;      // scratch triangulation
    TextRenderer text;
    RenderStats stats;

    bool pointerDown = false;
    Vec2 lastPointer;
    // The window is out of sight while either holds. Pause and Resume report the change of the two
    // together over a whole batch of events, so a window both minimised and hidden comes back once,
    // and one hidden and shown again within a batch (the video library remakes the window when it
    // starts drawing) never went away.
    bool minimized = false;
    bool hidden = false;
    bool reportedAway = false;
    // Why the last Open failed (kept through Close); see Renderer::openError.
    std::string openError;
    bool noDisplay = false;
    uint64_t nextFrame = 0;

    void Flush();
    void BeforeDirect();
    void Keep(Command command) {
        command.clip = ClipBox();
        command.bounds = Intersect(command.bounds, command.clip);
        command.hides = Intersect(command.hides, command.clip);
        if (!command.bounds.Empty()) commands.push_back(command);
    }
    void Replay();
    void UseSdlClip(const SpanFill::Box& box);
    SpanFill::Box sdlClip;
    SpanFill::Box ClipBox() const;
    static uint32_t Pack(SDL_Color c) {
        return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
               static_cast<uint32_t>(c.g) << 8 | c.b;
    }
    void UseBatch(Batch kind);
    void AddFill(std::span<const Vec2> outline, std::span<const int> tris, Color color);
    // What AddFill would throw away whatever the outline: shapes check it before building one, so
    // a closed renderer, a clip scrolled shut or a faded-out colour costs no geometry.
    bool DropsFill(Color color) const { return !open || clipEmpty || color.a <= 0; }
    void AddConvexSweep(std::span<const Vec2> outline, int base);
    void AddFringe(std::span<const Vec2> outline, int base, Color color);
    void ApplyClip();
    bool OpenSoftwareFrame();
    SDL_Rect Letterbox() const;
    Vec2 ToScreen(int windowX, int windowY) const;
};

void Renderer::Impl::UseBatch(Batch kind) {
    if (kind == batch) return;
    Flush();
    batch = kind;
}

void Renderer::Impl::Flush() {
    if (indices.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, batch == Batch::Blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (software) {
        // SDL's software renderer takes two triangles that make an upright rectangle of one colour
        // for a rectangle, fills it blended, and leaves blending on for the rest of that call;
        // triangles that share no vertex can never be taken for one.
        unshared.resize(indices.size());
        for (size_t i = 0; i < indices.size(); ++i) unshared[i] = vertices[indices[i]];
        if (sequence.size() < indices.size()) {
            size_t from = sequence.size();
            sequence.resize(indices.size());
            for (size_t i = from; i < sequence.size(); ++i) sequence[i] = static_cast<int>(i);
        }
        SDL_RenderGeometry(renderer, nullptr, unshared.data(), static_cast<int>(unshared.size()),
                           sequence.data(), static_cast<int>(indices.size()));
    } else {
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
    }
    stats.triangles += static_cast<int>(indices.size() / 3);
    ++stats.geometryBatches;
    sdlPending = true;
    vertices.clear();
    indices.clear();
}

void Renderer::Impl::BeforeDirect() {
    Flush();
    if (sdlPending) SDL_RenderFlush(renderer);
    sdlPending = false;
}

void Renderer::Impl::UseSdlClip(const SpanFill::Box& box) {
    if (box.x0 == sdlClip.x0 && box.y0 == sdlClip.y0 && box.x1 == sdlClip.x1 && box.y1 == sdlClip.y1) return;
    Flush();
    sdlClip = box;
    const SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_RenderSetClipRect(renderer, &r);
}

// Draws the kept commands. Walking them backwards, a command whose pixels all lie under the opaque
// upright rectangles drawn after it is left out, and one that such a rectangle covers across its
// whole width (or height) is clipped to the rows (columns) left in sight: the camera's background
// under the scenery, the world under the interface's panels. The largest few rectangles are kept as
// the walk goes, which is enough for the panels and backgrounds that hide whole screens of drawing.
void Renderer::Impl::Replay() {
    if (commands.empty()) return;
    constexpr int kCovers = 8;
    SpanFill::Box covers[kCovers];
    int coverCount = 0;
    covered.assign(commands.size(), 0);
    for (size_t i = commands.size(); i-- > 0;) {
        Command& k = commands[i];
        SpanFill::Box b = k.bounds;
        bool under = false;
        for (int pass = 0; pass < kCovers && !under; ++pass) {
            const SpanFill::Box before = b;
            for (int c = 0; c < coverCount && !under; ++c) {
                const SpanFill::Box& o = covers[c];
                if (o.x0 <= b.x0 && o.x1 >= b.x1) {
                    if (o.y0 <= b.y0 && o.y1 > b.y0) b.y0 = o.y1;
                    if (o.y1 >= b.y1 && o.y0 < b.y1) b.y1 = o.y0;
                }
                if (o.y0 <= b.y0 && o.y1 >= b.y1) {
                    if (o.x0 <= b.x0 && o.x1 > b.x0) b.x0 = o.x1;
                    if (o.x1 >= b.x1 && o.x0 < b.x1) b.x1 = o.x0;
                }
                under = b.Empty();
            }
            if (b.x0 == before.x0 && b.y0 == before.y0 && b.x1 == before.x1 && b.y1 == before.y1) break;
        }
        covered[i] = under;
        if (under) continue;
        // What is left in sight is all it may draw.
        k.bounds = b;
        k.clip = Intersect(k.clip, b);
        if (k.hides.Empty()) continue;
        if (coverCount < kCovers) {
            covers[coverCount++] = k.hides;
            continue;
        }
        int smallest = 0;
        for (int c = 1; c < kCovers; ++c)
            if (Area(covers[c]) < Area(covers[smallest])) smallest = c;
        if (Area(k.hides) > Area(covers[smallest])) covers[smallest] = k.hides;
    }
    sdlClip = {-1, -1, -1, -1};
    for (size_t i = 0; i < commands.size(); ++i) {
        if (covered[i]) continue;
        const Command& k = commands[i];
        switch (k.kind) {
            case Command::Kind::Box:
                BeforeDirect();
                fill.FillBox(frame, k.clip, k.argb);
                break;
            case Command::Kind::Fill: {
                BeforeDirect();
                const std::span<const Vec2> outline(keptPoints.data() + k.first, k.count);
                const std::span<const int> tris(keptTriangles.data() + k.triFirst, k.triCount);
                if (antialias && tris.empty())
                    fill.FillConvexSoft(frame, outline, k.clip, k.argb);
                else if (antialias)
                    fill.FillOutlineSoft(frame, outline, k.clip, k.argb);
                else if (tris.empty())
                    fill.FillConvex(frame, outline, k.clip, k.argb);
                else
                    fill.FillTriangles(frame, outline, tris, k.clip, k.argb);
                break;
            }
            case Command::Kind::Triangles: {
                UseSdlClip(k.clip);
                bool translucent = false;
                for (uint32_t v = k.first; v < k.first + k.count; ++v)
                    translucent |= keptVertices[v].color.a < 255;
                UseBatch(translucent ? Batch::Blended : Batch::Opaque);
                const int base = static_cast<int>(vertices.size());
                vertices.insert(vertices.end(), keptVertices.begin() + k.first,
                                keptVertices.begin() + k.first + k.count);
                for (uint32_t v = 0; v < k.count; ++v) indices.push_back(base + static_cast<int>(v));
                break;
            }
            case Command::Kind::Text:
                Flush();
                UseSdlClip(k.clip);
                for (uint32_t q = k.first; q < k.first + k.count; ++q) {
                    const TextRenderer::Quad& t = keptText[q];
                    SDL_SetTextureColorMod(t.texture, t.r, t.g, t.b);
                    SDL_SetTextureAlphaMod(t.texture, t.a);
                    const SDL_Rect dst{t.x, t.y, t.w, t.h};
                    SDL_RenderCopy(renderer, t.texture, nullptr, &dst);
                }
                sdlPending = true;
                break;
        }
    }
    Flush();
    commands.clear();
    keptPoints.clear();
    keptTriangles.clear();
    keptVertices.clear();
    keptText.clear();
    text.FreeReleased();
    ApplyClip();
}

SpanFill::Box Renderer::Impl::ClipBox() const {
    if (clips.empty()) return {0, 0, width, height};
    const SDL_Rect& c = clips.back();
    return {c.x, c.y, c.x + c.w, c.y + c.h};
}

// Fills an outline. `tris` indexes into it; empty means the outline is convex and is cut here.
void Renderer::Impl::AddFill(std::span<const Vec2> outline, std::span<const int> tris, Color color) {
    if (DropsFill(color) || outline.size() < 3) return;
    SDL_Color c = ToSdl(color);
    if (direct) {
        Command k;
        k.kind = Command::Kind::Fill;
        k.argb = Pack(c);
        k.first = static_cast<uint32_t>(keptPoints.size());
        k.count = static_cast<uint32_t>(outline.size());
        keptPoints.insert(keptPoints.end(), outline.begin(), outline.end());
        k.triFirst = static_cast<uint32_t>(keptTriangles.size());
        k.triCount = static_cast<uint32_t>(tris.size());
        keptTriangles.insert(keptTriangles.end(), tris.begin(), tris.end());
        k.bounds = OuterBox(outline);
        if (c.a == 255) k.hides = UprightInnerBox(outline);
        Keep(k);
        return;
    }
    UseBatch(antialias || color.a < 1 ? Batch::Blended : Batch::Opaque);
    int base = static_cast<int>(vertices.size());
    for (const Vec2& p : outline) vertices.push_back({{p.x, p.y}, c, {0, 0}});
    if (tris.empty()) {
        AddConvexSweep(outline, base);
    } else {
        for (int i : tris) indices.push_back(base + i);
    }
    if (antialias) AddFringe(outline, base, color);
}

// Cuts a convex outline top to bottom, each triangle spanning only the rows between two
// neighbouring corners. The software rasteriser tests every pixel of a triangle's bounding box,
// so a fan (every triangle as tall as the shape) would cost the shape's area once per corner.
void Renderer::Impl::AddConvexSweep(std::span<const Vec2> outline, int base) {
    int n = static_cast<int>(outline.size());
    int top = 0;
    for (int i = 1; i < n; ++i)
        if (outline[i].y < outline[top].y) top = i;
    int a = (top + 1) % n, b = (top + n - 1) % n;
    indices.insert(indices.end(), {base + top, base + a, base + b});
    while ((a + 1) % n != b) {
        int na = (a + 1) % n, nb = (b + n - 1) % n;
        if (outline[na].y <= outline[nb].y) {
            indices.insert(indices.end(), {base + a, base + na, base + b});
            a = na;
        } else {
            indices.insert(indices.end(), {base + a, base + nb, base + b});
            b = nb;
        }
    }
}

// A band one pixel wide outside the outline, fading from the fill colour to transparent.
void Renderer::Impl::AddFringe(std::span<const Vec2> outline, int base, Color color) {
    int n = static_cast<int>(outline.size());
    float side = SignedArea2(outline) >= 0 ? 1.0f : -1.0f;
    SDL_Color clear = ToSdl(color.WithAlpha(0));
    auto edgeNormal = [&](int i) {
        Vec2 e = outline[(i + 1) % n] - outline[i];
        float len = e.Length();
        return len > 1e-6f ? Perp(e) * (side / len) : Vec2{};
    };
    int outer = static_cast<int>(vertices.size());
    Vec2 previous = edgeNormal(n - 1);
    for (int i = 0; i < n; ++i) {
        Vec2 next = edgeNormal(i);
        Vec2 a = previous.x == 0 && previous.y == 0 ? next : previous;
        Vec2 b = next.x == 0 && next.y == 0 ? a : next;
        Vec2 m = a + b;
        float len = m.Length();
        Vec2 offset;
        if (len > 1e-6f) {
            m = m / len;
            float cosHalf = std::max(m.Dot(a), 1.0f / kMiterLimit);
            offset = m * (kFringe / cosHalf);
        }
        Vec2 p = outline[i] + offset;
        vertices.push_back({{p.x, p.y}, clear, {0, 0}});
        previous = next;
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        indices.insert(indices.end(), {base + i, base + j, outer + j, base + i, outer + j, outer + i});
    }
}

void Renderer::Impl::ApplyClip() {
    clipEmpty = !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0);
    if (clips.empty())
        SDL_RenderSetClipRect(renderer, nullptr);
    else if (!clipEmpty)
        SDL_RenderSetClipRect(renderer, &clips.back());
}

// The frame is drawn into a surface in memory, exactly as headless, and shown through a streaming
// texture of the window's renderer.
bool Renderer::Impl::OpenSoftwareFrame() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* drawing = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!drawing) {
        Log::Error("renderer: cannot make a {}x{} frame in memory: {}", width, height, SDL_GetError());
        return false;
    }
    presenter = renderer;
    renderer = drawing;
    target =
        SDL_CreateTexture(presenter, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    return true;
}

SDL_Rect Renderer::Impl::Letterbox() const {
    // The window's size in pixels: SDL_GetRendererOutputSize would answer the frame texture's
    // size while it is the render target.
    int ow = 0, oh = 0;
    SDL_GetWindowSizeInPixels(window, &ow, &oh);
    if (ow <= 0 || oh <= 0) return {0, 0, width, height};
    float scale = std::min(static_cast<float>(ow) / width, static_cast<float>(oh) / height);
    int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    return {(ow - w) / 2, (oh - h) / 2, w, h};
}

Vec2 Renderer::Impl::ToScreen(int windowX, int windowY) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetWindowSizeInPixels(window, &ow, &oh);
    // Window points and output pixels differ on high-density displays.
    float px = windowX * static_cast<float>(ow) / std::max(ww, 1);
    float py = windowY * static_cast<float>(oh) / std::max(wh, 1);
    SDL_Rect box = Letterbox();
    return {(px - box.x) * width / box.w, (py - box.y) * height / box.h};
}

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() {
    Close();
}

bool Renderer::Open(const RendererOptions& options) {
    Close();
    Impl& m = *_impl;
    m.openError.clear();
    m.noDisplay = false;
    if (options.width <= 0 || options.height <= 0) {
        Log::Error("renderer: bad screen size {}x{}", options.width, options.height);
        return false;
    }
    m.options = options;
    m.width = options.width;
    m.height = options.height;
    m.headless = options.headless;

    if (m.headless) {
        // XRGB keeps every pixel opaque; with ARGB the blended edges would leave holes in the PNG.
        m.surface = SDL_CreateRGBSurfaceWithFormat(0, m.width, m.height, 32, SDL_PIXELFORMAT_XRGB8888);
        m.renderer = m.surface ? SDL_CreateSoftwareRenderer(m.surface) : nullptr;
        if (!m.renderer) {
            Log::Error("renderer: cannot make a {}x{} software surface: {}", m.width, m.height,
                       SDL_GetError());
            Close();
            return false;
        }
    } else {
        // The display library's probing of absent systems (no Wayland, no X) goes to the log file.
        StderrCapture capture;
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (const std::string said = capture.Finish(); !said.empty())
            Log::Debug("renderer: the display library said:\n{}", said);
        if (!started) {
            m.noDisplay = true;
            m.openError = fmt::format("no display ({})", SDL_GetError());
            Log::Error("renderer: {}", m.openError);
            return false;
        }
        m.videoStarted = true;
        // With no display it falls back to drivers that draw where nobody sees: a window there would
        // be a game running with no picture and no word why.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const bool standIn =
            driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (standIn && !(asked && *asked)) {
            m.noDisplay = true;
            m.openError = fmt::format(
                "no display to open a window on (the video library found only its \"{}\" "
                "stand-in; is DISPLAY set?)",
                driver);
            Log::Error("renderer: {}", m.openError);
            Close();
            return false;
        }
        float scale = 1.0f;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            scale =
                std::min({1.0f, kWindowFitShare * usable.w / m.width, kWindowFitShare * usable.h / m.height});
        }
        int ww = std::max(1, static_cast<int>(m.width * scale)),
            wh = std::max(1, static_cast<int>(m.height * scale));
        m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww,
                                    wh, SDL_WINDOW_RESIZABLE);
        if (!m.window) {
            Log::Error("renderer: cannot open a window: {}", SDL_GetError());
            Close();
            return false;
        }
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        m.renderer = SDL_CreateRenderer(m.window, -1, flags);
        if (!m.renderer) {
            Log::Warn("renderer: no accelerated renderer ({}); drawing in software", SDL_GetError());
            m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
        if (!m.renderer) {
            Log::Error("renderer: cannot draw in the window: {}", SDL_GetError());
            Close();
            return false;
        }
        if (DrawsInSoftware(m.renderer)) {
            if (!m.OpenSoftwareFrame()) {
                Close();
                return false;
            }
        } else {
            m.target = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         m.width, m.height);
        }
        if (!m.target) {
            Log::Error("renderer: cannot make the {}x{} frame texture: {}", m.width, m.height,
                       SDL_GetError());
            Close();
            return false;
        }
        SDL_SetTextureScaleMode(m.target, SDL_ScaleModeLinear);
        if (!m.presenter) SDL_SetRenderTarget(m.renderer, m.target);
        // SDL starts with text input on; typed text should reach the game only while a text box
        // has asked for the keyboard.
        SDL_StopTextInput();
    }

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m.presenter ? m.presenter : m.renderer, &info);
    bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || m.headless || m.presenter;
    m.vsyncActive = !m.headless && (info.flags & SDL_RENDERER_SOFTWARE) == 0 &&
                    (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    using AA = RendererOptions::Antialias;
    // Soft edges cost little when the engine fills the shapes itself, so a window has them however
    // it draws; headless pictures stay hard-edged unless asked, so their colours are exact.
    m.antialias = options.antialias == AA::On || (options.antialias == AA::Auto && !m.headless);
    m.direct = software && m.surface && !SDL_MUSTLOCK(m.surface);
    if (m.direct) m.frame = {static_cast<uint32_t*>(m.surface->pixels), m.surface->pitch / 4};
    m.software = software;
    m.open = true;
    Log::Info("renderer: {} {}x{} ({}{}{}{})", m.headless ? "headless" : "window", m.width, m.height,
              info.name ? info.name : "?", m.vsyncActive ? ", vsync" : "", m.antialias ? ", antialiased" : "",
              m.presenter ? ", frame drawn in memory" : "");

    m.text.Init(m.renderer, Setting(options.fontPath, "VORNIK_FONT", kDefaultFont),
                Setting(options.boldFontPath, "VORNIK_FONT_BOLD", kDefaultBoldFont));
    return true;
}

void Renderer::Close() {
    Impl& m = *_impl;
    m.text.Shutdown();
    if (m.target) SDL_DestroyTexture(m.target);
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    if (m.presenter) SDL_DestroyRenderer(m.presenter);
    if (m.window) SDL_DestroyWindow(m.window);
    if (m.surface) SDL_FreeSurface(m.surface);
    if (m.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::string openError = std::move(m.openError);
    const bool noDisplay = m.noDisplay;
    _impl = std::make_unique<Impl>();
    _impl->openError = std::move(openError);
    _impl->noDisplay = noDisplay;
}

bool Renderer::IsOpen() const {
    return _impl->open;
}
const std::string& Renderer::openError() const {
    return _impl->openError;
}
bool Renderer::noDisplay() const {
    return _impl->noDisplay;
}
bool Renderer::IsHeadless() const {
    return _impl->headless;
}
bool Renderer::HasFont() const {
    return _impl->text.HasFont();
}
bool Renderer::IsAntialiased() const {
    return _impl->antialias;
}
int Renderer::Width() const {
    return _impl->width;
}
int Renderer::Height() const {
    return _impl->height;
}
Vec2 Renderer::Size() const {
    return {static_cast<float>(_impl->width), static_cast<float>(_impl->height)};
}
const RenderStats& Renderer::Stats() const {
    _impl->stats.pixelsFilled = _impl->fill.filled;
    return _impl->stats;
}

void Renderer::BeginFrame(Color clear) {
    Impl& m = *_impl;
    if (!m.open) return;
    m.stats = {};
    m.vertices.clear();
    m.indices.clear();
    m.clips.clear();
    m.ApplyClip();
    SDL_Color c = ToSdl(clear);
    if (m.direct) {
        m.BeforeDirect();
        c.a = 255;
        m.fill.filled = 0;
        m.commands.clear();
        Impl::Command clearAll;
        clearAll.argb = Impl::Pack(c);
        clearAll.bounds = clearAll.hides = {0, 0, m.width, m.height};
        m.Keep(clearAll);
        return;
    }
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(m.renderer);
}

void Renderer::EndFrame() {
    Impl& m = *_impl;
    if (!m.open) return;
    m.Replay();
    m.Flush();
    SDL_RenderFlush(m.renderer);
    m.sdlPending = false;
    if (m.headless) return;
    if (m.presenter) {
        // One upload of the whole frame; the window's renderer only scales it into place.
        SDL_UpdateTexture(m.target, nullptr, m.surface->pixels, m.surface->pitch);
        SDL_SetRenderDrawColor(m.presenter, 0, 0, 0, 255);
        SDL_RenderClear(m.presenter);
        SDL_Rect box = m.Letterbox();
        SDL_RenderCopy(m.presenter, m.target, nullptr, &box);
        SDL_RenderPresent(m.presenter);
        return;
    }
    SDL_SetRenderTarget(m.renderer, nullptr);
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
    SDL_Rect box = m.Letterbox();
    SDL_RenderCopy(m.renderer, m.target, nullptr, &box);
    SDL_RenderPresent(m.renderer);
    SDL_SetRenderTarget(m.renderer, m.target);
    m.ApplyClip();
}

void Renderer::FillRect(const Rect& rect, Color color) {
    if (rect.w <= 0 || rect.h <= 0) return;
    const Vec2 quad[4] = {{rect.x, rect.y},
                          {rect.x + rect.w, rect.y},
                          {rect.x + rect.w, rect.y + rect.h},
                          {rect.x, rect.y + rect.h}};
    _impl->AddFill(quad, {}, color);
}

void Renderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
    Impl& m = *_impl;
    if (rect.w <= 0 || rect.h <= 0 || m.DropsFill(color)) return;
    auto& pts = m.points;
    pts.clear();
    float r = std::max(0.0f, std::min({radius, rect.w * 0.5f, rect.h * 0.5f}));
    int corner = Outline::CircleSegments(r) / 4;
    Outline::AppendRoundedRect(pts, {rect.x, rect.y}, {rect.x + rect.w, rect.y + rect.h}, r, corner);
    m.AddFill(pts, {}, color);
}

void Renderer::FillCircle(Vec2 center, float radius, Color color) {
    FillEllipse(center, {radius, radius}, color);
}

void Renderer::FillEllipse(Vec2 center, Vec2 radii, Color color, float rotation) {
    if (!(radii.x > 0) || !(radii.y > 0) || _impl->DropsFill(color)) return;
    auto& pts = _impl->points;
    pts.clear();
    Outline::AppendEllipse(pts, center, radii, rotation, Outline::CircleSegments(std::max(radii.x, radii.y)));
    _impl->AddFill(pts, {}, color);
}

void Renderer::FillPolygon(std::span<const Vec2> points, Color color) {
    if (points.size() < 3 || _impl->DropsFill(color)) return;
    if (IsConvex(points)) {
        _impl->AddFill(points, {}, color);
        return;
    }
    auto& cut = _impl->cut;
    cut.clear();
    TriangulatePolygon(points, cut);
    _impl->AddFill(points, cut, color);
}

void Renderer::FillConvexPolygon(std::span<const Vec2> points, Color color) {
    _impl->AddFill(points, {}, color);
}

void Renderer::FillIndexed(std::span<const Vec2> points, std::span<const int> indices, Color color) {
    if (indices.size() < 3) return;
    for (int i : indices)
        if (i < 0 || i >= static_cast<int>(points.size())) return;
    _impl->AddFill(points, indices.subspan(0, indices.size() / 3 * 3), color);
}

void Renderer::StrokeLine(Vec2 a, Vec2 b, float thickness, Color color) {
    Vec2 d = b - a;
    float len = d.Length();
    if (len <= 0 || !(thickness > 0)) return;
    // Without soft edges a hairline thinner than a pixel would drop out in places.
    if (!_impl->antialias) thickness = std::max(thickness, 1.0f);
    Vec2 n = Perp(d) * (thickness * 0.5f / len);
    const Vec2 quad[4] = {a + n, b + n, b - n, a - n};
    _impl->AddFill(quad, {}, color);
}

void Renderer::FillTriangles(std::span<const Vertex> vertices) {
    Impl& m = *_impl;
    if (!m.open || m.clipEmpty || vertices.size() < 3) return;
    if (m.direct) {
        Impl::Command k;
        k.kind = Impl::Command::Kind::Triangles;
        k.first = static_cast<uint32_t>(m.keptVertices.size());
        k.count = static_cast<uint32_t>(vertices.size() / 3 * 3);
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (size_t i = 0; i < k.count; ++i) {
            const Vertex& v = vertices[i];
            m.keptVertices.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {0, 0}});
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        const Vec2 corners[2] = {{x0, y0}, {x1, y1}};
        k.bounds = OuterBox(corners);
        m.Keep(k);
        return;
    }
    bool translucent = m.antialias || std::any_of(vertices.begin(), vertices.end(),
                                                  [](const Vertex& v) { return v.color.a < 1; });
    m.UseBatch(translucent ? Impl::Batch::Blended : Impl::Batch::Opaque);
    int base = static_cast<int>(m.vertices.size());
    size_t count = vertices.size() / 3 * 3;
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        m.vertices.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {0, 0}});
        m.indices.push_back(base + static_cast<int>(i));
    }
}

void Renderer::PushClip(const Rect& rect) {
    Impl& m = *_impl;
    if (!m.open) return;
    m.Flush();
    int x0 = static_cast<int>(std::floor(rect.x)), y0 = static_cast<int>(std::floor(rect.y));
    int x1 = static_cast<int>(std::ceil(rect.x + rect.w)), y1 = static_cast<int>(std::ceil(rect.y + rect.h));
    SDL_Rect outer = m.clips.empty() ? SDL_Rect{0, 0, m.width, m.height} : m.clips.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
    m.clips.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    m.ApplyClip();
}

void Renderer::PopClip() {
    Impl& m = *_impl;
    if (!m.open || m.clips.empty()) return;
    m.Flush();
    m.clips.pop_back();
    m.ApplyClip();
}

void Renderer::DrawText(std::string_view text, const Rect& rect, const TextStyle& style) {
    Impl& m = *_impl;
    if (!m.open || m.clipEmpty) return;
    if (m.direct) {
        Impl::Command k;
        k.kind = Impl::Command::Kind::Text;
        k.first = static_cast<uint32_t>(m.keptText.size());
        m.text.Prepare(text, rect, style, m.stats, m.keptText);
        k.count = static_cast<uint32_t>(m.keptText.size()) - k.first;
        if (k.count == 0) return;
        k.bounds = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                    std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
        for (uint32_t i = k.first; i < k.first + k.count; ++i) {
            const TextRenderer::Quad& q = m.keptText[i];
            k.bounds = {std::min(k.bounds.x0, q.x), std::min(k.bounds.y0, q.y),
                        std::max(k.bounds.x1, q.x + q.w), std::max(k.bounds.y1, q.y + q.h)};
        }
        m.Keep(k);
        return;
    }
    m.Flush();
    m.text.Draw(text, rect, style, m.stats);
    m.sdlPending = true;
}

Vec2 Renderer::MeasureText(std::string_view text, float size, bool bold, float maxWidth) {
    if (!_impl->open) return {};
    return _impl->text.Measure(text, size, bold, maxWidth, _impl->stats);
}

float Renderer::LineHeight(float size, bool bold) {
    return _impl->open ? _impl->text.LineHeight(size, bold) : 0;
}

bool Renderer::ReadPixels(Image& out) {
    Impl& m = *_impl;
    if (!m.open) return false;
    m.Replay();
    m.Flush();
    out.width = m.width;
    out.height = m.height;
    out.pixels.assign(static_cast<size_t>(m.width) * m.height, 0);
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), m.width * 4) !=
        0) {
        Log::Error("renderer: cannot read the frame back: {}", SDL_GetError());
        return false;
    }
    for (auto& p : out.pixels) p |= 0xFF000000u;
    return true;
}

bool Renderer::SavePng(const std::string& path) {
    Impl& m = *_impl;
    if (!m.open) {
        Log::Error("screenshot {} not written: the renderer is not open", path);
        return false;
    }
    m.Replay();
    m.Flush();
    SDL_RenderFlush(m.renderer);
    SDL_Surface* shot = m.surface;
    if (!shot) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, m.width, m.height, 32, SDL_PIXELFORMAT_XRGB8888);
        if (!shot || SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_XRGB8888, shot->pixels,
                                          shot->pitch) != 0) {
            Log::Error("screenshot {} not written: cannot read the frame back: {}", path, SDL_GetError());
            if (shot) SDL_FreeSurface(shot);
            return false;
        }
    }
    bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("screenshot {} not written: {}", path, IMG_GetError());
    if (shot != m.surface) SDL_FreeSurface(shot);
    return ok;
}

std::vector<InputEvent> Renderer::PollEvents() {
    Impl& m = *_impl;
    std::vector<InputEvent> events;
    if (!m.open || m.headless) return events;
    auto pointer = [&](InputEvent::Type type, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.position = position;
        events.push_back(std::move(e));
    };
    auto simple = [&](InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        events.push_back(std::move(e));
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                simple(InputEvent::Type::Quit);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button != SDL_BUTTON_LEFT || m.pointerDown) break;
                m.pointerDown = true;
                m.lastPointer = m.ToScreen(ev.button.x, ev.button.y);
                SDL_CaptureMouse(SDL_TRUE);  // a drag that leaves the window still ends with an up
                pointer(InputEvent::Type::PointerDown, m.lastPointer);
                break;
            case SDL_MOUSEMOTION:
                if (!m.pointerDown) break;
                m.lastPointer = m.ToScreen(ev.motion.x, ev.motion.y);
                pointer(InputEvent::Type::PointerMove, m.lastPointer);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button != SDL_BUTTON_LEFT || !m.pointerDown) break;
                m.pointerDown = false;
                SDL_CaptureMouse(SDL_FALSE);
                m.lastPointer = m.ToScreen(ev.button.x, ev.button.y);
                pointer(InputEvent::Type::PointerUp, m.lastPointer);
                break;
            case SDL_TEXTINPUT: {
                InputEvent e;
                e.type = InputEvent::Type::Text;
                e.text = ev.text.text;
                events.push_back(std::move(e));
                break;
            }
            case SDL_KEYDOWN: {
                InputEvent e;
                e.type = InputEvent::Type::KeyPress;
                switch (ev.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        e.key = Key::Enter;
                        break;
                    case SDLK_ESCAPE:
                        e.key = Key::Escape;
                        break;
                    case SDLK_BACKSPACE:
                        e.key = Key::Backspace;
                        break;
                    default:
                        e.key = Key::Other;
                        break;
                }
                events.push_back(std::move(e));
                break;
            }
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        InputEvent e;
                        e.type = InputEvent::Type::Resized;
                        e.windowWidth = ev.window.data1;
                        e.windowHeight = ev.window.data2;
                        events.push_back(std::move(e));
                        break;
                    }
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: {
                        const uint8_t what = ev.window.event;
                        if (what == SDL_WINDOWEVENT_MINIMIZED) m.minimized = true;
                        if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_MAXIMIZED)
                            m.minimized = false;
                        if (what == SDL_WINDOWEVENT_HIDDEN) m.hidden = true;
                        if (what == SDL_WINDOWEVENT_SHOWN) m.hidden = false;
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A touch never stays down when the app loses the screen; do not leave a
                        // button held or a drag hanging.
                        if (m.pointerDown) {
                            m.pointerDown = false;
                            SDL_CaptureMouse(SDL_FALSE);
                            pointer(InputEvent::Type::PointerUp, m.lastPointer);
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    if (const bool away = m.minimized || m.hidden; away != m.reportedAway) {
        m.reportedAway = away;
        simple(away ? InputEvent::Type::Pause : InputEvent::Type::Resume);
    }
    return events;
}

void Renderer::WaitForNextFrame() {
    Impl& m = *_impl;
    if (!m.open || m.headless || m.vsyncActive) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / kFrameRate;
    uint64_t now = SDL_GetPerformanceCounter();
    if (m.nextFrame != 0 && now < m.nextFrame) {
        // Sleep in whole milliseconds, then spin the last one away: SDL_Delay may oversleep by one.
        uint64_t ms = (m.nextFrame - now) * 1000 / freq;
        if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
        while ((now = SDL_GetPerformanceCounter()) < m.nextFrame) {
        }
    }
    // After a long frame, start over from now instead of rushing frames out to catch up.
    m.nextFrame = m.nextFrame == 0 || now > m.nextFrame + period ? now + period : m.nextFrame + period;
}

void Renderer::SetTextInput(bool on) {
    if (!_impl->open || _impl->headless) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void Renderer::SetTextCacheLimits(size_t maxBlocks, size_t maxPixels) {
    _impl->text.SetLimits(maxBlocks, maxPixels);
}
size_t Renderer::TextCacheSize() const {
    return _impl->text.Size();
}

}  // namespace engine
