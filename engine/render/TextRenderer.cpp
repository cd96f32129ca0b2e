/*
 * Breaks rich text into lines of same-styled runs, turns each run into a white texture and tints
 * it when drawing. Draw and Prepare both go through Lay, which asks Find for a cached block, has
 * Render make its textures on first use and emits positioned quads; Measure stops after layout and
 * makes no textures. Blocks are kept with the most recently used first, and Evict trims from the
 * back by block count and texture pixels. Once Prepare has been used, dropped textures wait for
 * FreeReleased, because quads already handed out may still refer to them.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "engine/render/RichText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr int kMinFontPixels = 1;
constexpr int kMaxFontPixels = 512;
// Each size keeps its own glyph cache inside SDL_ttf; text that animates its size could open
// hundreds, so the least recently used go beyond this many.
constexpr size_t kMaxFonts = 48;

// An empty file counts as a failure, since no font can be opened from it.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    return ReadWholeFile(path, out) && !out.empty();
}

int FontPixels(float size) {
    // Sizes round to whole pixels, so 23.6 and 24.2 share one font and one cache entry; a size of
    // 0 becomes 1.
    return std::clamp(static_cast<int>(std::lround(size)), kMinFontPixels, kMaxFontPixels);
}

int TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    // Text that cannot be measured counts as 0 wide, so layout carries on without it.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool IsUtf8Continuation(char c) {
    // Bytes after the first of a UTF-8 character have the form 10xxxxxx; cutting in front of one
    // would split the character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool AllSpace(const std::string& s) {
    // Testing for the plain space is enough because Layout has already turned tabs and carriage
    // returns into spaces.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// A piece of a line before runs of the same style are merged.
struct Piece {
    std::string text;
    // Points into the span list local to Layout, so a Piece must not outlive that call.
    const TextSpan* span = nullptr;
};

}  // namespace

TextRenderer::~TextRenderer() {
    Shutdown();
}

// Only a missing regular face makes this fail; without a bold file, bold is made from the regular
// one and the result is still true.
bool TextRenderer::Init(SDL_Renderer* renderer, const std::string& regularPath, const std::string& boldPath) {
    _renderer = renderer;
    if (TTF_Init() != 0) {
        Log::Error("text disabled: SDL_ttf failed to start: {}", TTF_GetError());
        return false;
    }
    // Set before the fonts are read, so that Shutdown balances TTF_Init even when a later step
    // fails.
    _ttfStarted = true;
    if (!ReadFile(regularPath, _regular)) {
        Log::Error("text disabled: font file not found or empty: {} (set VORNIK_FONT to a .ttf file)",
                   regularPath);
        _regular.clear();
        return false;
    }
    _syntheticBold = !ReadFile(boldPath, _bold);
    if (_syntheticBold)
        Log::Warn("bold font not found: {}; bold text is emboldened from the regular face", boldPath);
    return true;
}

// The order matters: textures go first, while their SDL renderer must still exist, then the fonts,
// then the font bytes they read from, and SDL_ttf last. A second call finds nothing left to free.
void TextRenderer::Shutdown() {
    for (auto& block : _blocks) Release(block);
    // The loop above may have queued textures instead of destroying them; FreeReleased clears that
    // queue.
    _holdReleased = false;
    FreeReleased();
    _blocks.clear();
    _index.clear();
    _pixels = 0;
    for (auto& [key, entry] : _fonts) TTF_CloseFont(entry.font);
    _fonts.clear();
    _regular.clear();
    _bold.clear();
    if (_ttfStarted) TTF_Quit();  // counted: another owner's fonts stay usable
    _ttfStarted = false;
    _renderer = nullptr;
}

// The returned font belongs to the cache and may be closed by a later call that opens another
// size, so callers fetch it again rather than store it.
TTF_Font* TextRenderer::Font(int pixels, bool bold) {
    // Doubling leaves the lowest bit for the weight: 24 px is 48 regular and 49 bold.
    int key = pixels * 2 + (bold ? 1 : 0);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) {
        it->second.lastUse = ++_useClock;
        return it->second.font;
    }
    if (_fonts.size() >= kMaxFonts) {
        auto oldest = std::min_element(_fonts.begin(), _fonts.end(), [](const auto& x, const auto& y) {
            return x.second.lastUse < y.second.lastUse;
        });
        TTF_CloseFont(oldest->second.font);
        _fonts.erase(oldest);
    }
    const auto& data = bold && !_syntheticBold ? _bold : _regular;
    // SDL reads this memory in place and SDL_ttf loads glyphs from it on demand, so _regular and
    // _bold must stay unchanged while fonts are open.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once if opening
    // fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (!font) {
        Log::Error("cannot open font at {} px: {}", pixels, TTF_GetError());
        return nullptr;
    }
    if (bold && _syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    _fonts[key] = {font, ++_useClock};
    return font;
}

// The block returned is at the front of the list and stays valid until a later lookup or limit
// change evicts it.
TextRenderer::Block* TextRenderer::Find(std::string_view text, int pixels, bool bold, int wrapWidth,
                                        RenderStats& stats) {
    _keyScratch.clear();
    _keyScratch += std::to_string(pixels);
    _keyScratch += bold ? 'b' : 'r';
    _keyScratch += std::to_string(wrapWidth);
    _keyScratch += '|';
    // The text comes last, so whatever it contains cannot be confused with the other fields: "Hi"
    // at 24 px, bold, wrapped at 300 is "24b300|Hi".
    _keyScratch += text;
    auto it = _index.find(_keyScratch);
    if (it != _index.end()) {
        // Splicing moves the list node itself, so the iterators held in _index remain valid.
        _blocks.splice(_blocks.begin(), _blocks, it->second);
        return &_blocks.front();
    }
    ++stats.textCacheMisses;
    _blocks.emplace_front();
    Block& block = _blocks.front();
    block.key = _keyScratch;
    _index[block.key] = _blocks.begin();
    Layout(block, text, pixels, bold, wrapWidth);
    // The new block is already at the front, where Evict cannot remove it.
    Evict();
    return &_blocks.front();
}

// Works in two stages: words are first placed on lines as pieces, then neighbouring pieces of
// equal style are merged into runs and measured again. No textures are made here.
void TextRenderer::Layout(Block& block, std::string_view text, int pixels, bool bold, int wrapWidth) {
    std::vector<TextSpan> spans = ParseRichText(text);
    for (auto& span : spans) span.bold = span.bold || bold;

    TTF_Font* regular = Font(pixels, false);
    // The regular font has just received the newest use stamp, so opening the bold one cannot
    // evict it.
    TTF_Font* boldFont = Font(pixels, true);
    if (!regular || !boldFont) return;
    auto fontOf = [&](const TextSpan* s) { return s->bold ? boldFont : regular; };
    // Line spacing comes from the regular face, so a bold word does not push its line apart.
    block.lineSkip = static_cast<float>(TTF_FontLineSkip(regular));
    float fontHeight = static_cast<float>(TTF_FontHeight(regular));

    // Starting with one line keeps lines.back() valid and the line count at the end at least 1.
    std::vector<std::vector<Piece>> lines(1);
    float lineWidth = 0;
    std::vector<Piece> pendingSpaces;  // spaces after the last word: kept only if another word follows
    float pendingWidth = 0;

    auto newLine = [&] {
        lines.emplace_back();
        lineWidth = 0;
        pendingSpaces.clear();
        pendingWidth = 0;
    };
    auto addWord = [&](std::string word, const TextSpan* span) {
        TTF_Font* font = fontOf(span);
        float w = static_cast<float>(TextWidth(font, word));
        // With a wrap width of 100, a line of 60, a space of 5 and a word of 40 make 105, so the
        // word moves down and the space is dropped. An empty line never wraps, which would only
        // add blank lines.
        if (wrapWidth > 0 && !lines.back().empty() && lineWidth + pendingWidth + w > wrapWidth) newLine();
        // A word wider than the whole line is cut where it stops fitting, at a character boundary.
        while (wrapWidth > 0 && lines.back().empty() && w > wrapWidth) {
            std::vector<size_t> cuts;
            for (size_t i = 1; i < word.size(); ++i)
                if (!IsUtf8Continuation(word[i])) cuts.push_back(i);
            // A single character cannot be cut further; it stays on the line even if too wide, or
            // the loop would not end.
            if (cuts.empty()) break;
            size_t lo = 0, hi = cuts.size();  // the answer is cuts[lo - 1]; at least one character
            while (lo < hi) {
                // Rounding up makes `lo = mid` advance each time; rounding down would loop forever
                // once hi is lo + 1. The first `lo` cuts are known to fit.
                size_t mid = (lo + hi + 1) / 2;
                if (TextWidth(font, word.substr(0, cuts[mid - 1])) <= wrapWidth)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            // If not even one character fits, the first is taken anyway so that the word keeps
            // shrinking.
            size_t cut = cuts[lo == 0 ? 0 : lo - 1];
            lines.back().push_back({word.substr(0, cut), span});
            newLine();
            word.erase(0, cut);
            w = static_cast<float>(TextWidth(font, word));
        }
        auto& line = lines.back();
        // Spaces keep their own span, which may differ in weight from the word after them.
        for (auto& space : pendingSpaces) line.push_back(std::move(space));
        lineWidth += pendingWidth + w;
        pendingSpaces.clear();
        pendingWidth = 0;
        line.push_back({std::move(word), span});
    };

    for (const TextSpan& span : spans) {
        const std::string& s = span.text;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                // Each newline ends a line, so two in a row leave an empty one that still takes up
                // height.
                newLine();
                ++i;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                size_t j = i;
                while (j < s.size() && (s[j] == ' ' || s[j] == '\t' || s[j] == '\r')) ++j;
                // Each tab or carriage return counts as one space; the one from "\r\n" is then
                // dropped by the newline.
                std::string spaces(j - i, ' ');
                float w = static_cast<float>(TextWidth(fontOf(&span), spaces));
                // Spaces count only once a word follows them: a wrap drops them, so a wrapped line
                // never starts with a gap, while an author's indent after '\n' stays.
                pendingSpaces.push_back({std::move(spaces), &span});
                pendingWidth += w;
                i = j;
            } else {
                size_t j = i;
                while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r' && s[j] != '\n') ++j;
                addWord(s.substr(i, j - i), &span);
                i = j;
            }
        }
    }

    float widest = 0;
    for (auto& pieces : lines) {
        Line line;
        for (auto& piece : pieces) {
            const TextSpan* span = piece.span;
            if (!line.runs.empty()) {
                Run& last = line.runs.back();
                // Colour is compared only where a span sets one, since otherwise the style's
                // colour is used. Merging lets a whole phrase share one texture.
                if (last.bold == span->bold && last.hasColor == span->hasColor &&
                    (!span->hasColor || last.color == span->color)) {
                    last.text += piece.text;
                    continue;
                }
            }
            Run run;
            run.text = std::move(piece.text);
            run.bold = span->bold;
            run.hasColor = span->hasColor;
            run.color = span->color;
            line.runs.push_back(std::move(run));
        }
        float x = 0;
        for (auto& run : line.runs) {
            run.x = x;
            // Measured from the merged text, not summed from words, so that positions match what
            // is rendered, kerning between pieces included.
            x += static_cast<float>(TextWidth(run.bold ? boldFont : regular, run.text));
        }
        line.width = x;
        widest = std::max(widest, x);
        block.lines.push_back(std::move(line));
    }
    // The last line adds the font's height rather than the skip: three lines with skip 20 and
    // height 18 take 2 * 20 + 18 = 58.
    block.size = {widest, block.lineSkip * static_cast<float>(block.lines.size() - 1) + fontHeight};
}

void TextRenderer::Render(Block& block, int pixels) {
    // Set before any work, so a run that fails is not tried and logged again on every draw.
    block.rendered = true;
    // White multiplied by a tint gives that tint, so one texture serves every colour the text is
    // drawn in.
    const SDL_Color white{255, 255, 255, 255};
    for (auto& line : block.lines) {
        for (auto& run : line.runs) {
            // Spaces need no texture: the runs after them already have their offset in `x`.
            if (run.text.empty() || AllSpace(run.text)) continue;
            // Fetched again because the font used for layout may have been evicted since.
            TTF_Font* font = Font(pixels, run.bold);
            if (!font) continue;
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
            if (!surface) {
                Log::Warn("cannot render text \"{}\": {}", run.text, TTF_GetError());
                continue;
            }
            run.texture = SDL_CreateTextureFromSurface(_renderer, surface);
            run.width = surface->w;
            run.height = surface->h;
            SDL_FreeSurface(surface);
            if (!run.texture) {
                Log::Warn("cannot upload text \"{}\": {}", run.text, SDL_GetError());
                continue;
            }
            SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
            block.pixels += static_cast<size_t>(run.width) * run.height;
        }
    }
    _pixels += block.pixels;
}

// Leaves the total in _pixels alone but zeroes the block's own count, so a caller that keeps the
// total must subtract first, as Evict does.
void TextRenderer::Release(Block& block) {
    for (auto& line : block.lines)
        for (auto& run : line.runs)
            if (run.texture) {
                if (_holdReleased)
                    _released.push_back(run.texture);
                else
                    SDL_DestroyTexture(run.texture);
                run.texture = nullptr;
            }
    block.rendered = false;
    block.pixels = 0;
}

void TextRenderer::Evict() {
    // The front block is the one being drawn: it always stays.
    while (_blocks.size() > 1 && (_blocks.size() > _maxBlocks || _pixels > _maxPixels)) {
        Block& victim = _blocks.back();
        _pixels -= victim.pixels;
        Release(victim);
        // The index entry goes before the block, because the key is stored in the block.
        _index.erase(victim.key);
        _blocks.pop_back();
    }
}

void TextRenderer::SetLimits(size_t maxBlocks, size_t maxPixels) {
    // At least one block is allowed, matching Evict, which keeps the front one even when it
    // exceeds the limits alone.
    _maxBlocks = std::max<size_t>(maxBlocks, 1);
    _maxPixels = maxPixels;
    Evict();
}

void TextRenderer::Draw(std::string_view text, const Rect& rect, const TextStyle& style, RenderStats& stats) {
    _quads.clear();
    Lay(text, rect, style, stats, _quads);
    for (const Quad& q : _quads) {
        // Tint and alpha are state of the texture, and cached textures are shared by texts of
        // different colours, so both are set before each copy.
        SDL_SetTextureColorMod(q.texture, q.r, q.g, q.b);
        SDL_SetTextureAlphaMod(q.texture, q.a);
        SDL_Rect dst{q.x, q.y, q.w, q.h};
        SDL_RenderCopy(_renderer, q.texture, nullptr, &dst);
    }
}

// Appends to `out` without clearing it. The quads borrow cached textures, so they must be drawn
// before FreeReleased is called; the hold set here lasts until Shutdown.
void TextRenderer::Prepare(std::string_view text, const Rect& rect, const TextStyle& style,
                           RenderStats& stats, std::vector<Quad>& out) {
    _holdReleased = true;
    Lay(text, rect, style, stats, out);
}

void TextRenderer::FreeReleased() {
    for (SDL_Texture* t : _released) SDL_DestroyTexture(t);
    _released.clear();
}

void TextRenderer::Lay(std::string_view text, const Rect& rect, const TextStyle& style, RenderStats& stats,
                       std::vector<Quad>& out) {
    if (!HasFont() || text.empty() || style.color.a <= 0) return;
    int pixels = FontPixels(style.size);
    // 0 means no wrapping, so a very narrow rect is raised to 1 rather than turning wrapping off.
    int wrapWidth = style.wrap ? std::max(1, static_cast<int>(std::lround(rect.w))) : 0;
    Block* block = Find(text, pixels, style.bold, wrapWidth, stats);
    if (!block->rendered) {
        Render(*block, pixels);
        // Texture sizes are known only after rendering, so the pixel limit is applied again here;
        // `block` is at the front and survives.
        Evict();
    }
    ++stats.texts;

    float y = rect.y;
    if (style.vAlign == VAlign::Middle)
        y += (rect.h - block->size.y) * 0.5f;
    else if (style.vAlign == VAlign::Bottom)
        y += rect.h - block->size.y;
    for (const auto& line : block->lines) {
        float x = rect.x;
        if (style.hAlign == HAlign::Center)
            x += (rect.w - line.width) * 0.5f;
        else if (style.hAlign == HAlign::Right)
            x += rect.w - line.width;
        for (const auto& run : line.runs) {
            if (!run.texture) continue;
            // A coloured run keeps its own colour but still fades with the style: alpha 0.5 under
            // a style alpha of 0.5 gives 0.25, or 64 as a byte.
            Color c = run.hasColor ? run.color.WithAlpha(run.color.a * style.color.a) : style.color;
            auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            // Whole pixels keep glyphs sharp: a half-pixel offset would resample them.
            out.push_back({run.texture, static_cast<int>(std::lround(x + run.x)),
                           static_cast<int>(std::lround(y)), run.width, run.height, byte(c.r), byte(c.g),
                           byte(c.b), byte(c.a)});
        }
        y += block->lineSkip;
    }
}

// Uses the same key as Lay, so measuring and then drawing with equal size, weight and width lays
// the text out once, unless it is evicted in between.
Vec2 TextRenderer::Measure(std::string_view text, float size, bool bold, float maxWidth, RenderStats& stats) {
    if (!HasFont() || text.empty()) return {};
    int wrapWidth = maxWidth > 0 ? std::max(1, static_cast<int>(std::lround(maxWidth))) : 0;
    return Find(text, FontPixels(size), bold, wrapWidth, stats)->size;
}

float TextRenderer::LineHeight(float size, bool bold) {
    if (!HasFont()) return 0;
    TTF_Font* font = Font(FontPixels(size), bold);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0;
}

}  // namespace engine
