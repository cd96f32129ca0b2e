/*
 * Times whole frames drawn through the renderer, in three variants: plain, antialiased, and with
 * part of the text changing. Each benchmark goes through RunFrames, which builds one Scene, draws
 * a frame outside the timing and then times one Scene::Frame per iteration. The scene keeps its
 * open renderer, parsed shape and prepared strings from frame to frame, so set-up stays out of the
 * figures.
 */
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// A frame as busy as the game gets: a crowd of vector fighters, the HUD's texts and a panel of
// widgets, drawn headless at the phone's screen size.
namespace {

using namespace engine;

constexpr int kSprites = 300;
constexpr int kTexts = 60;
constexpr int kWidgets = 50;

// Five primitives, the size of a small fighter on screen.
const char* kFighter = R"({"primitives": [
  {"type": "ellipse", "center": [0, 1], "radii": [12, 3], "color": "#00000040"},
  {"type": "roundedRect", "center": [0, 18], "size": [16, 24], "radius": 4, "color": "#5C8A3A"},
  {"type": "circle", "center": [0, 38], "radius": 9, "color": "#9CC46B"},
  {"type": "polygon", "points": [[-9, 40], [0, 50], [9, 40], [4, 44], [-4, 44]], "color": "#3B2A1A"},
  {"type": "line", "from": [4, 22], "to": [22, 26], "width": 3, "color": "#9CC46B"}
]})";

struct Scene {
    Renderer renderer;
    Shape fighter;
    std::vector<std::string> texts;

    explicit Scene(RendererOptions::Antialias aa) {
        Log::SetLevel(LogLevel::Warn);
        RendererOptions options;
        options.antialias = aa;
        renderer.Open(options);
        std::vector<std::string> errors;
        ParseShape(kFighter, "bench/Fighter", fighter, errors);
        // Every third string carries colour markup, so 20 of the 60 texts exercise tag parsing as
        // well as plain drawing.
        for (int i = 0; i < kTexts; ++i)
            texts.push_back(i % 3 == 0 ? "Level <color=#FFD700>" + std::to_string(i) + "</color>"
                                       : "Upgrade damage x" + std::to_string(i * 7));
    }

    // `frame` only feeds the changing texts; with `changingText` false each call issues the same
    // drawing.
    void Frame(int frame, bool changingText) {
        Renderer& r = renderer;
        r.BeginFrame(Color::FromBytes(120, 190, 235));
        r.FillRect({0, 900, 624, 444}, Color::FromBytes(96, 160, 70));
        for (int i = 0; i < kSprites; ++i) {
            // Twenty to a row: the last sprite, i = 299, stands in column 19 of row 14, at (590,
            // 848), just above the ground that starts at 900.
            float x = 20.0f + (i % 20) * 30.0f, y = 120.0f + (i / 20) * 52.0f;
            float facing = i % 2 ? 1.0f : -1.0f;
            // The shape is authored with y upwards, the head at 38 and the feet near 0, so y is
            // negated for the screen; `facing` mirrors every other fighter.
            DrawShape(r, fighter, Affine2D::Translation({x, y}) * Affine2D::Scale({facing, -1.0f}));
        }
        for (int i = 0; i < kWidgets; ++i) {
            // Rows are 17 apart but 64 high, so widgets overlap heavily and the translucent ones
            // blend over those beneath.
            Rect rect{12.0f + (i % 2) * 306.0f, 900.0f + (i / 2) * 17.0f, 294, 64};
            r.FillRoundedRect(rect, 16, Color(0.1f, 0.1f, 0.15f, i % 5 == 0 ? 0.6f : 1.0f));
        }
        // When texts change, 15 of the 60 do. The factor 61 exceeds the largest index, so numbers
        // never repeat between frames: frame 0 ends at 56 and frame 1 starts at 61.
        for (int i = 0; i < kTexts; ++i) {
            Rect rect{12.0f + (i % 3) * 200.0f, 20.0f + (i / 3) * 60.0f, 190, 40};
            // Changing texts stand for counters and timers: a new string every frame.
            std::string text = changingText && i % 4 == 0 ? std::to_string(frame * 61 + i) : texts[i];
            r.DrawText(text, rect, {.size = 22, .hAlign = HAlign::Center, .vAlign = VAlign::Middle});
        }
        r.EndFrame();
    }
};

void RunFrames(benchmark::State& state, RendererOptions::Antialias aa, bool changingText) {
    Scene scene(aa);
    // Returns before the timing loop, so a renderer that failed to open reports an error instead
    // of a figure.
    if (!scene.renderer.IsOpen()) {
        state.SkipWithError("renderer did not open");
        return;
    }
    int frame = 0;
    scene.Frame(frame++, changingText);  // warm the text cache and the font sizes
    for (auto _ : state) scene.Frame(frame++, changingText);
    const RenderStats& stats = scene.renderer.Stats();
    state.counters["triangles"] = stats.triangles;
    state.counters["batches"] = stats.geometryBatches;
    state.counters["textMisses"] = stats.textCacheMisses;
}

void BM_RenderBusyFrame(benchmark::State& state) {
    RunFrames(state, RendererOptions::Antialias::Off, false);
}
void BM_RenderBusyFrameAntialiased(benchmark::State& state) {
    RunFrames(state, RendererOptions::Antialias::On, false);
}
// Antialiasing stays off as in the plain run, so the two differ only in the changing text.
void BM_RenderBusyFrameChangingText(benchmark::State& state) {
    RunFrames(state, RendererOptions::Antialias::Off, true);
}

}  // namespace

BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBusyFrameAntialiased)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBusyFrameChangingText)->Unit(benchmark::kMillisecond);
