#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

#include <string>

namespace engine {

// A block of text filling its element's rect. Rich-text tags (<color=#RRGGBB>…</color>, <#RRGGBB>,
// <color=red>, <b>) colour or embolden parts; other tags are dropped. Text overflows its rect
// rather than being cut, unless a scroll viewport above clips it. Not a ray-cast target unless
// asked, so labels on buttons do not steal their clicks.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    TextAnchor alignment = TextAnchor::UpperLeft;

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    // Reference units (the em height); drawn at fontSize × the canvas scale in pixels.
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    // Breaks lines at the rect's width; '\n' always breaks.
    bool wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    bool bold() const { return _bold; }
    void SetBold(bool bold);

    // The text as a player reads it, tags removed.
    std::string VisibleText() const;
    // The size the text needs in reference units (wrapped at `maxWidth` units when > 0); false
    // when no renderer is there to measure it.
    bool PreferredSize(Vec2& out, float maxWidth = 0) const;
    // A one-line text (no wrap) with a minimum size shrinks, down to that size, to keep within its
    // rect's width instead of spilling out of it; 0 (the default) keeps fontSize whatever happens.
    float minFontSize() const { return _minFontSize; }
    void SetMinFontSize(float size);
    // The size the text takes as drawn in its rect now, in reference units (after any shrinking,
    // wrapped at the rect's width when it wraps); false when no renderer is there to measure it.
    bool DrawnSize(Vec2& out) const;
    // The same for a caller that already holds the text's own state (its rect and scale on screen).
    bool DrawnSizeIn(const UiState& own, Vec2& out) const;

    void Fields(FieldVisitor& v) override;
    void Draw(UiDrawContext& ctx, const UiState& state) override;

private:
    void Changed();
    // The pixel size the text is drawn at inside a rect `widthPx` wide.
    float DrawnPixelSize(float ppu, float widthPx) const;

    std::string _text;
    float _fontSize = 48;
    bool _wrap = true;
    bool _bold = false;
    float _minFontSize = 0;
};

}  // namespace engine
