#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

// A 41-object template with 41 colliders: building, binding and waking it (parsing is cached after
// the first use), then destroying it at the end of a frame.
static void BM_TemplateInstantiate(benchmark::State& state) {
    engine::World world;
    world.SetContentRoot(VORNIK_TEST_CONTENT_DIR);
    for (auto _ : state) {
        engine::GameObject* o = engine::Templates::Instantiate(world, "Tests/BenchTree", nullptr);
        benchmark::DoNotOptimize(o);
        world.Destroy(o);
        world.Frame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 41);
}
BENCHMARK(BM_TemplateInstantiate);
