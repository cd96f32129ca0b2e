#include "engine/core/Log.h"
#include "engine/store/KvStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

// A store in its own temporary folder, removed when the benchmark ends.
class BenchStore {
public:
    explicit BenchStore(const char* name) {
        engine::Log::SetLevel(engine::LogLevel::Warn);  // "created" lines would drown the table
        _dir = std::filesystem::temp_directory_path() /
               ("vornik-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        store.Open(Path());
    }
    ~BenchStore() {
        store.Close();
        std::filesystem::remove_all(_dir);
    }
    std::string Path() const { return (_dir / "save.db").string(); }

    engine::KvStore store;

private:
    std::filesystem::path _dir;
};

// Each iteration is one committed transaction: the cost of any setter the game calls.
void BM_StoreSetInt(benchmark::State& state) {
    BenchStore s("setint");
    int32_t i = 0;
    for (auto _ : state) s.store.SetInt("LEVEL1", ++i);
}
BENCHMARK(BM_StoreSetInt);

// About the size of a small JSON record (a coin amount, a deal list).
void BM_StoreSetString200(benchmark::State& state) {
    BenchStore s("setstring");
    std::string value(200, 'x');
    size_t i = 0;
    for (auto _ : state) {
        value[i++ % value.size()] ^= 1;  // a different value each time, so every set is written
        s.store.SetString("DAILY_DEALS1", value);
    }
}
BENCHMARK(BM_StoreSetString200);

void BM_StoreGetCached(benchmark::State& state) {
    BenchStore s("get");
    for (int i = 0; i < 2000; ++i) s.store.SetInt("KEY" + std::to_string(i), i);
    const std::string key = "KEY1234";
    for (auto _ : state) benchmark::DoNotOptimize(s.store.GetInt(key));
}
BENCHMARK(BM_StoreGetCached);

// What the game pays at start-up: integrity check, reading every key, and refreshing the backup.
void BM_StoreOpen2000Keys(benchmark::State& state) {
    BenchStore s("open");
    std::vector<engine::KvEntry> entries;
    for (int i = 0; i < 2000; ++i) {
        if (i % 4 == 0)
            entries.push_back({"RECORD" + std::to_string(i), std::string(120, 'r')});
        else
            entries.push_back({"KEY" + std::to_string(i), int32_t{i}});
    }
    s.store.SetMany(entries);
    s.store.Close();
    for (auto _ : state) {
        s.store.Open(s.Path());
        benchmark::DoNotOptimize(s.store.GetInt("KEY1"));
        s.store.Close();
    }
}
BENCHMARK(BM_StoreOpen2000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
