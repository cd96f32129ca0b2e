#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

struct Shape;

// An image: a vector sprite (a shape file) stretched over the element's rect, or a plain
// rectangle with optional rounded corners when no sprite is set. Registered in content as "Image"
// (the C++ name leaves engine::Image to the renderer's pixel buffers).
//
// fillAmount below 1 draws only part of it, for progress bars and timers:
//   Horizontal  fillOrigin 0 grows from the left, 1 from the right
//   Vertical    fillOrigin 0 grows from the bottom, 1 from the top
//   Radial360   a pie swept around the centre from fillOrigin 0 bottom, 1 right, 2 top, 3 left,
//               clockwise unless fillClockwise is false
class UiImage : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    TemplateRef sprite;      // a shape file ("Shapes/Coin"); empty: a plain rectangle
    std::string part;        // only this part of the sprite, fitted by its own bounds; empty: all
    float cornerRadius = 0;  // reference units, plain rectangles only
    float fillAmount = 1;    // 0..1
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite inside the rect keeping its proportions, centred

    void Fields(FieldVisitor& v) override;
    void Draw(UiDrawContext& ctx, const UiState& state) override;

private:
    void DrawPlain(UiDrawContext& ctx, const Rect& r, float radiusPx, Color c);
    void DrawSprite(UiDrawContext& ctx, const Shape& shape, const Rect& r, Color c);
    Rect FilledPart(const Rect& r) const;
};

}  // namespace engine
