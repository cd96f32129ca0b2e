#pragma once
#include "engine/math/Vec.h"

namespace engine {

// What a UI element inherits from the elements above it, resolved for one element: its rect on
// screen, the scale, the canvas groups' effect and the clip of scroll viewports above it.
struct UiState {
    Rect rect;              // screen pixels, origin top-left, y down
    Vec2 ppu{1, 1};         // screen pixels per reference unit on each axis
    float alpha = 1;        // product of the canvas groups' alpha
    bool blocksRaycasts = true;
    bool interactable = true;
    Rect clip;              // drawing and hits are limited to this (the screen when nothing clips)
    bool clipped = false;   // some viewport above clips (clip is smaller than the screen)
};

}  // namespace engine
