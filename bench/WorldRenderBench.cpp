#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/ShapeRenderer.h"
#include "engine/scene2d/WorldRenderer.h"

#include <benchmark/benchmark.h>

#include <string>

// The world of a busy fight: 300 vector sprites of five primitives each, in groups as zombies stand
// on map steps, on the fighters' layers and on mirrored objects, drawn headless at the phone's
// screen size through the main camera (listing, culling, sorting and drawing).
namespace {

using namespace engine;

constexpr int kGroups = 30;
constexpr int kPerGroup = 10;

struct Scene {
    World world;
    Renderer renderer;
    Camera* camera = nullptr;

    Scene() {
        Log::SetLevel(LogLevel::Warn);
        world.SetContentRoot(VORNIK_TEST_CONTENT_DIR);
        RendererOptions options;
        options.width = world.screen.width;
        options.height = world.screen.height;
        renderer.Open(options);
        camera = world.CreateObject("Camera")->AddComponent<Camera>();
        camera->orthographicSize = 6.72f;  // 100 pixels a unit: the screen is 6.24 × 13.44 units
        GameObject* map = world.CreateObject("Map");
        for (int g = 0; g < kGroups; ++g) {
            GameObject* group = world.CreateObject("Group" + std::to_string(g), map);
            group->SetLocalPosition({-2.8f + (g % 6) * 1.1f, -6.0f + (g / 6) * 2.6f, 0});
            for (int i = 0; i < kPerGroup; ++i) {
                GameObject* o = world.CreateObject("Fighter", group);
                o->SetLocalPosition({(i % 5) * 0.2f, (i / 5) * 0.5f, 0});
                o->SetLocalScale({i % 2 ? 1.0f : -1.0f, 1, 1});
                auto* r = o->AddComponent<ShapeRenderer>();
                r->shape = {"Shapes/BenchFighter"};
                r->pixelsPerUnit = 50;
                r->sortingLayer = i % 3 ? SortingLayer::Characters : SortingLayer::AllyFront;
                r->sortingOrder = i % 4;
            }
        }
    }

    void Frame() {
        renderer.BeginFrame(Color::Black());
        world.Service<WorldRenderer>().Draw(renderer);
        renderer.EndFrame();
    }
};

void Run(benchmark::State& state, Vec3 cameraAt, bool clearBackground) {
    Scene scene;
    if (!scene.renderer.IsOpen()) {
        state.SkipWithError("renderer did not open");
        return;
    }
    scene.camera->gameObject()->SetLocalPosition(cameraAt);
    scene.camera->clearBackground = clearBackground;
    scene.Frame();  // loads the shape and sizes the lists
    for (auto _ : state) scene.Frame();
    const auto& stats = scene.world.Service<WorldRenderer>().lastFrame();
    state.counters["drawn"] = stats.drawn;
    state.counters["culled"] = stats.culled;
    state.counters["triangles"] = scene.renderer.Stats().triangles;
}

void BM_WorldRender300Sprites(benchmark::State& state) {
    Run(state, {0, 0, 0}, true);
}
// The camera looks away and clears nothing: what listing, bounds and culling cost alone (with the
// frame's own clear).
void BM_WorldRender300SpritesOffScreen(benchmark::State& state) {
    Run(state, {100, 0, 0}, false);
}

}  // namespace

BENCHMARK(BM_WorldRender300Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldRender300SpritesOffScreen)->Unit(benchmark::kMicrosecond);
