#pragma once

namespace engine {

class Renderer;
class World;

// Draws every active canvas of the world onto the frame being drawn, after the world itself:
// canvases by sorting order (ties in hierarchy order), elements within one in hierarchy order
// (parents under their children, earlier siblings under later ones), scroll content clipped to
// its viewport. Settles pending layouts first, and lets layouts measure text with this renderer
// from now on. Allocates nothing once the texts and sprites have been seen.
void DrawUi(World& world, Renderer& renderer);

}  // namespace engine
