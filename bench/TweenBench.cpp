#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

// One frame with 1,000 float tweens running: the cost the tween service adds to a busy screen
// (fills, counters, pop-ups). The tweens loop forever so every iteration steps all of them.
static void BM_StepThousandFloatTweens(benchmark::State& state) {
    engine::World world;
    std::vector<float> values(1000, 0.0f);
    for (float& v : values)
        engine::tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.5f)
            .SetEase(engine::Ease::OutCubic)
            .SetLoops(-1, engine::LoopType::Yoyo);
    world.Frame(1 / 60.f);  // the tweens join and begin
    for (auto _ : state) {
        world.Frame(1 / 60.f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_StepThousandFloatTweens);
