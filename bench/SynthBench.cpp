#include "engine/audio/Synth.h"

#include <benchmark/benchmark.h>

#include <vector>

// Every synthesised effect made once, as opening a heard sound device does before the first frame.
static void BM_SynthesizeEveryEffect(benchmark::State& state) {
    std::vector<float> samples;
    for (auto _ : state) {
        for (std::string_view name : engine::Synth::EffectNames()) {
            engine::Synth::SynthesizeEffect(name, samples);
            benchmark::DoNotOptimize(samples.data());
        }
    }
    state.counters["effects"] = static_cast<double>(engine::Synth::EffectNames().size());
}
BENCHMARK(BM_SynthesizeEveryEffect)->Unit(benchmark::kMillisecond);
