/*
 * Measures and draws a string inside the rect the UI walk computes for its object. Sizes are held
 * in reference units, multiplied by the vertical pixels-per-unit scale for measuring and drawing,
 * and divided by it again before they are returned. DrawnPixelSize is shared by Draw and
 * DrawnSizeIn, so the reported size follows the same shrinking as the drawn text. Setters go
 * through Changed to have the layout recomputed.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiState.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>

namespace engine {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Changed();
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void Text::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    Changed();
}

void Text::SetBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    Changed();
}

// Only layouts that size by text care; they are found through the object.
void Text::Changed() {
    if (gameObject()) LayoutRebuilder::MarkForRebuild(*gameObject());
}

std::string Text::VisibleText() const {
    return StripRichText(_text);
}

// Measures at the full font size, ignoring both shrinking and the wrap flag: a positive `maxWidth`
// alone turns wrapping on. With font size 48 and a scale of 2 the text is measured at 96 px, and a
// 300 px result comes back as 150 units. `out` is left untouched on false.
bool Text::PreferredSize(Vec2& out, float maxWidth) const {
    if (!gameObject()) return false;
    UiService& ui = world().Service<UiService>();
    if (!ui.renderer() || !ui.renderer()->HasFont()) return false;
    const float ppu = UiWalk::StateOf(*gameObject()).ppu.y;
    if (ppu <= 0) return false;
    const Vec2 px = ui.MeasureText(_text, _fontSize * ppu, _bold, maxWidth > 0 ? maxWidth * ppu : 0);
    out = px / ppu;
    return true;
}

void Text::SetMinFontSize(float size) {
    _minFontSize = size;
    Changed();
}

float Text::DrawnPixelSize(float ppu, float widthPx) const {
    const float size = _fontSize * ppu;
    // Wrapping text keeps its size, and a minimum at or above the font size leaves no room to
    // shrink.
    if (_minFontSize <= 0 || _wrap || widthPx <= 0 || _minFontSize >= _fontSize) return size;
    UiService& ui = world().Service<UiService>();
    if (!ui.renderer() || !ui.renderer()->HasFont()) return size;
    const float width = ui.MeasureText(_text, size, _bold, 0).x;
    // Treats width as proportional to size: 48 px text measuring 300 px in a 200 px rect becomes
    // 32 px. With a minimum of 40 px it stops there and still spills out.
    return width > widthPx ? std::max(_minFontSize * ppu, size * widthPx / width) : size;
}

bool Text::DrawnSize(Vec2& out) const {
    if (!gameObject()) return false;
    return DrawnSizeIn(UiWalk::StateOf(*gameObject()), out);
}

bool Text::DrawnSizeIn(const UiState& state, Vec2& out) const {
    if (!gameObject()) return false;
    UiService& ui = world().Service<UiService>();
    if (!ui.renderer() || !ui.renderer()->HasFont()) return false;
    const float ppu = state.ppu.y;
    if (ppu <= 0) return false;
    const float size = DrawnPixelSize(ppu, state.rect.w);
    // The state's rect is already in pixels, so the wrap width needs no scaling here, unlike in
    // PreferredSize.
    out = ui.MeasureText(_text, size, _bold, _wrap ? state.rect.w : 0) / ppu;
    return true;
}

void Text::Fields(FieldVisitor& v) {
    GraphicFields(v);
    v("text", _text);
    v("fontSize", _fontSize);
    v.NamedEnum("alignment", alignment, kTextAnchorNames);
    v("wrap", _wrap);
    v("bold", _bold);
    v("minFontSize", _minFontSize);
}

void Text::Draw(UiDrawContext& ctx, const UiState& state) {
    if (_text.empty()) return;
    const Color c = DrawColor(state.alpha);
    if (c.a <= 0) return;
    const Rect& r = state.rect;
    // Overflowing text may show outside its rect, so only a clipping viewport culls it.
    if (state.clipped && (r.x > state.clip.x + state.clip.w || r.x + r.w < state.clip.x ||
                          r.y > state.clip.y + state.clip.h || r.y + r.h < state.clip.y))
        return;
    TextStyle style;
    style.size = DrawnPixelSize(state.ppu.y, r.w);
    // The anchor's value counts left to right, then top to bottom: 5 gives column 2 and row 1,
    // right and middle. Reordering the enum would break this.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    style.hAlign = column == 0 ? HAlign::Left : column == 1 ? HAlign::Center : HAlign::Right;
    style.vAlign = row == 0 ? VAlign::Top : row == 1 ? VAlign::Middle : VAlign::Bottom;
    style.wrap = _wrap;
    style.bold = _bold;
    style.color = c;
    ctx.renderer.DrawText(_text, r, style);
}

}  // namespace engine
