#include "app/Program.h"
#include "engine/core/World.h"
#include "engine/display/Display.h"
#include "engine/render/Renderer.h"
#include "engine/store/DataDir.h"
#include "engine/store/KvStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiQuery.h"
#include "game/flow/Game.h"
#include "game/framework/VnBehaviour.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The whole program on the shipped content, headless, as `vornik --headless` runs it: the scene with
// every manager, the HUD and the menus.
namespace {

using benchsupport::BenchDir;
using benchsupport::ContentRoot;

vornikapp::Options HeadlessOptions(const std::string& dataDir) {
    vornikapp::Options o;
    o.dataDir = dataDir;
    o.seed = 7;
    o.headless = true;
    o.logLevel = "off";
    o.contentDir = ContentRoot();
    return o;
}

// Opening the store, the content and the scene, then one frame stepped and drawn.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        BenchDir dir;
        vornikapp::Program program(HeadlessOptions(dir.path()));
        if (!program.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        program.Step(vornikapp::Program::kHeadlessStep);
        program.world().Service<engine::Display>().DrawNow();
        state.PauseTiming();
        program.Quit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// A new player's first level from the first frame to the win, alone and without upgrades.
void BM_WholeLevelHeadless(benchmark::State& state) {
    constexpr int kFrameLimit = 240 * 60;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchDir dir;
        auto program = std::make_unique<vornikapp::Program>(HeadlessOptions(dir.path()));
        if (!program->Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.ResumeTiming();
        int n = 0;
        for (; n < kFrameLimit; ++n) {
            program->Step(vornikapp::Program::kHeadlessStep);
            const Vornik::Game* game = Vornik::VnBehaviour::GAME.Get();
            if (game && game->state() == Vornik::Game::States::Win) break;
        }
        state.PauseTiming();
        if (n == kFrameLimit) {
            state.SkipWithError("the first level was not won");
            return;
        }
        frames += n;
        program.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond);

// A press and release at the centre of the object at `path`, a frame each, as a finger would.
bool Tap(vornikapp::Program& program, const std::string& path) {
    engine::GameObject* o = program.world().Find(path);
    engine::Rect rect;
    if (!o || !engine::UiQuery::ScreenRect(*o, rect)) return false;
    auto& events = program.world().Service<engine::EventSystem>();
    events.InjectPointer(engine::PointerAction::Down, rect.Center());
    program.Step(vornikapp::Program::kHeadlessStep);
    events.InjectPointer(engine::PointerAction::Up, rect.Center());
    for (int i = 0; i < 60; ++i) program.Step(vornikapp::Program::kHeadlessStep);
    return true;
}

// One picture of the game as the software renderer draws it at 624×1344, with nothing else in the
// frame: mid-fight on the first level (arg 0), the same after three hours in the background, with
// the welcome-back pop-up over it (arg 1), and a level-50 player's merge board open (arg 2).
void BM_DrawGameScreen(benchmark::State& state) {
    BenchDir dir;
    const int screen = static_cast<int>(state.range(0));
    if (screen == 2) {
        engine::KvStore store;
        if (store.Open(engine::StorePath(dir.path())).status == engine::OpenResult::Status::Failed ||
            !store.SetInt("LEVEL1", 50)) {
            state.SkipWithError("the store could not be prepared");
            return;
        }
        store.Close();
    }
    vornikapp::Program program(HeadlessOptions(dir.path()));
    if (!program.Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (int i = 0; i < 5 * 60; ++i) program.Step(vornikapp::Program::kHeadlessStep);
    if (screen == 1) {
        program.world().Pause(true);
        program.world().clock().Advance(3 * 3600);
        program.world().Pause(false);
        for (int i = 0; i < 60; ++i) program.Step(vornikapp::Program::kHeadlessStep);
    }
    if (screen == 2 && !Tap(program, "**/TabMerge/bTab")) {
        state.SkipWithError("the merge board did not open");
        return;
    }
    auto& display = program.world().Service<engine::Display>();
    for (auto _ : state) display.DrawNow();
    // Pixels written per frame, in screens: how much of the picture is drawn over again.
    if (const engine::Renderer* r = display.renderer())
        state.counters["screens"] = static_cast<double>(r->Stats().pixelsFilled) / (r->Width() * r->Height());
}
BENCHMARK(BM_DrawGameScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Going to the background with a well-used store of 2,000 keys: the save signal writes the coins and
// the other records written only then.
void BM_SaveSignalFullStore(benchmark::State& state) {
    BenchDir dir;
    vornikapp::Program program(HeadlessOptions(dir.path()));
    if (!program.Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::vector<engine::KvEntry> entries;
    for (int i = 0; i < 2000; ++i) {
        if (i % 4 == 0)
            entries.push_back({"BENCHRECORD" + std::to_string(i), std::string(120, 'r')});
        else
            entries.push_back({"BENCHKEY" + std::to_string(i), int32_t{i}});
    }
    program.world().Service<engine::Prefs>().store().SetMany(entries);
    for (int i = 0; i < 60; ++i) program.Step(vornikapp::Program::kHeadlessStep);
    // Arg 1: the saved records changed since the last save (the store skips values it already holds),
    // as after a stretch of play; arg 0: nothing changed.
    const bool changed = state.range(0) != 0;
    engine::KvStore& store = program.world().Service<engine::Prefs>().store();
    for (auto _ : state) {
        program.world().Pause(true);
        state.PauseTiming();
        program.world().Pause(false);
        if (changed) {
            store.SetString("COINS1", "stale");
            store.SetString("TIME_LAST_CONNECTION1", "stale");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveSignalFullStore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame of the real fight, stepped and drawn by the software renderer at 624×1344: the first
// fight of a new player from its first blows, through the kills (flashes, coins flying to the
// counter, corpses fading, damage numbers), one frame per iteration.
void BM_FightFrameDrawn(benchmark::State& state) {
    BenchDir dir;
    vornikapp::Program program(HeadlessOptions(dir.path()));
    if (!program.Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    auto& display = program.world().Service<engine::Display>();
    // Seed 7 meets its first zombies at about 2.8 s; start a little after, in the middle of blows.
    for (int i = 0; i < 190; ++i) program.Step(vornikapp::Program::kHeadlessStep);
    display.DrawNow();  // fonts and texts of the HUD warm
    for (auto _ : state) {
        program.Step(vornikapp::Program::kHeadlessStep);
        display.DrawNow();
    }
}
BENCHMARK(BM_FightFrameDrawn)->Iterations(240)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
