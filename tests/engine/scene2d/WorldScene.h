#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/RectRenderer.h"
#include "engine/scene2d/WorldRenderer.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <string>

namespace scene2dtest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A headless 624×1344 frame and a world whose camera sits at the origin showing 100 pixels per world
// unit, so world (x, y) lands on screen pixel (312 + 100x, 672 − 100y).
struct WorldScene {
    static constexpr float kPixelsPerUnit = 100;
    static constexpr engine::Rgba kSky{0.125f, 0.125f, 0.125f, 1};  // #202020
    static constexpr Rgb kSkyRgb{32, 32, 32};

    engine::World world;
    engine::Renderer renderer;
    engine::Camera* camera = nullptr;
    engine::Image image;

    WorldScene() {
        world.SetContentRoot(testsupport::TestContentDir());
        engine::RendererOptions options;
        options.width = world.screen.width;
        options.height = world.screen.height;
        renderer.Open(options);
        camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->orthographicSize = world.screen.height / (2 * kPixelsPerUnit);
        camera->backgroundColor = kSky;
    }

    // A rectangle of `size` world units centred on `position`, in that colour.
    engine::RectRenderer* Box(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                              engine::Vec2 size, engine::Rgba color) {
        engine::GameObject* o = world.CreateObject(name, parent);
        o->SetLocalPosition(position);
        auto* r = o->AddComponent<engine::RectRenderer>();
        r->size = size;
        r->color = color;
        return r;
    }

    // Draws the world alone onto a black frame and reads it back.
    const engine::Image& Draw() {
        renderer.BeginFrame(engine::Color::Black());
        world.Service<engine::WorldRenderer>().Draw(renderer);
        renderer.EndFrame();
        renderer.ReadPixels(image);
        return image;
    }

    Rgb At(int x, int y) const {
        const uint32_t p = image.At(x, y);
        return {engine::Image::Red(p), engine::Image::Green(p), engine::Image::Blue(p)};
    }
    // The pixel under a world point in the last frame drawn.
    Rgb AtWorld(engine::Vec2 p) const {
        return At(static_cast<int>(312 + p.x * kPixelsPerUnit), static_cast<int>(672 - p.y * kPixelsPerUnit));
    }
};

inline constexpr engine::Rgba kRed{1, 0, 0, 1};
inline constexpr engine::Rgba kGreen{0, 1, 0, 1};
inline constexpr engine::Rgba kBlue{0, 0, 1, 1};
inline constexpr engine::Rgba kWhite{1, 1, 1, 1};
inline constexpr Rgb kRedRgb{255, 0, 0};
inline constexpr Rgb kGreenRgb{0, 255, 0};
inline constexpr Rgb kBlueRgb{0, 0, 255};
inline constexpr Rgb kWhiteRgb{255, 255, 255};

}  // namespace scene2dtest
