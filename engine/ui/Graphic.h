#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/ui/UiComponent.h"

#include <vector>

namespace engine {

class RectTransform;
class UiService;
class Renderer;
struct UiState;

// Scratch shared by everything drawn in one UI pass, so drawing allocates nothing once warm.
struct UiDrawContext {
    Renderer& renderer;
    UiService& ui;
    std::vector<Vec2>& points;
    std::vector<Vec2>& clipped;
    std::vector<Vec2>& scratch;
};

inline Color ToColor(const Rgba& c) {
    return {c.r, c.g, c.b, c.a};
}

// Something the UI draws and can hit: an image or a text. It fills its object's rect.
class Graphic : public UiComponent {
public:
    Rgba color;
    // Takes part in UI ray casts (and so blocks what is behind it).
    bool raycastTarget = true;

    // A multiplier over `color` that buttons drive for their pressed and disabled looks, so the
    // authored colour stays the game's to change.
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    // Colour as drawn with this much inherited alpha.
    Color DrawColor(float alpha) const {
        Color c = ToColor(color) * _tint;
        c.a *= alpha;
        return c;
    }

    RectTransform* rectTransform() const;
    Rect ScreenRect() const;

    virtual void Draw(UiDrawContext& ctx, const UiState& state) = 0;
    // Whether `screenPx` hits this graphic drawn in `state` (already inside its rect and clip).
    virtual bool HitTest(Vec2 screenPx, const UiState& state) const {
        (void)screenPx;
        (void)state;
        return true;
    }

protected:
    Graphic() : UiComponent(Kind::Graphic) {}
    void GraphicFields(FieldVisitor& v);

private:
    Color _tint = Color::White();
};

}  // namespace engine
