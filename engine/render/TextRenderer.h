#pragma once
#include "engine/math/Vec.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

// The renderer's text: fonts per pixel size, line breaking, and a least-recently-used cache of laid
// out and rendered blocks. A block is rendered once in white, run by run, and coloured when drawn,
// so the same words in another colour or fading alpha cost nothing more. Private to the renderer.
class TextRenderer {
public:
    // One piece of drawn text: a run's texture, where it goes and its colour.
    struct Quad {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };

    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Reads the font files; false (logged) when the regular face is missing.
    bool Init(SDL_Renderer* renderer, const std::string& regularPath, const std::string& boldPath);
    void Shutdown();
    bool HasFont() const { return !_regular.empty(); }

    void Draw(std::string_view text, const Rect& rect, const TextStyle& style, RenderStats& stats);
    // Lays out and renders as Draw does (the cache and the counters move now), but appends the
    // pieces to `out` for the caller to draw later; textures of blocks evicted meanwhile stay
    // alive until FreeReleased.
    void Prepare(std::string_view text, const Rect& rect, const TextStyle& style, RenderStats& stats,
                 std::vector<Quad>& out);
    void FreeReleased();
    Vec2 Measure(std::string_view text, float size, bool bold, float maxWidth, RenderStats& stats);
    float LineHeight(float size, bool bold);

    void SetLimits(size_t maxBlocks, size_t maxPixels);
    size_t Size() const { return _blocks.size(); }

private:
    struct Run {
        std::string text;
        bool bold = false;
        bool hasColor = false;
        Color color;
        float x = 0;  // from the line's left edge
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // of the texture
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0;
    };
    struct Block {
        std::string key;
        std::vector<Line> lines;
        Vec2 size;
        float lineSkip = 0;
        bool rendered = false;
        size_t pixels = 0;
    };
    struct FontEntry {
        _TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };

    _TTF_Font* Font(int pixels, bool bold);
    Block* Find(std::string_view text, int pixels, bool bold, int wrapWidth, RenderStats& stats);
    void Layout(Block& block, std::string_view text, int pixels, bool bold, int wrapWidth);
    void Render(Block& block, int pixels);
    void Evict();
    void Lay(std::string_view text, const Rect& rect, const TextStyle& style, RenderStats& stats,
             std::vector<Quad>& out);
    void Release(Block& block);

    SDL_Renderer* _renderer = nullptr;
    std::vector<uint8_t> _regular, _bold;  // font files in memory: opening a new size reads no disk
    bool _syntheticBold = false;
    bool _ttfStarted = false;
    std::unordered_map<int, FontEntry> _fonts;  // key: pixels * 2 + bold
    uint64_t _useClock = 0;

    std::list<Block> _blocks;  // most recently used first
    std::unordered_map<std::string, std::list<Block>::iterator> _index;
    size_t _pixels = 0;
    size_t _maxBlocks = 1024;
    size_t _maxPixels = size_t{16} << 20;  // 64 MB of white ARGB text
    std::string _keyScratch;
    // Textures of evicted blocks that prepared text may still show; see Prepare.
    bool _holdReleased = false;
    std::vector<SDL_Texture*> _released;
    std::vector<Quad> _quads;  // scratch for Draw
};

}  // namespace engine
