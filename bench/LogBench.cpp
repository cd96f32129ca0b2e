#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

// A log line below the active level must cost next to nothing: the fight logs at debug level.
static void BM_LogBelowLevel(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warn);
    for (auto _ : state) engine::Log::Debug("zombie {} hit for {}", 3, 12.5);
}
BENCHMARK(BM_LogBelowLevel);
