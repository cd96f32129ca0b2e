#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/scene2d/Camera.h"
#include "game/combat/PopUp_DamageTaken.h"
#include "game/framework/RegisterFramework.h"

#include <benchmark/benchmark.h>

// A burst of hits leaves up to a hundred damage numbers on screen at once. One world frame moves
// each of them, steps its settle, scale and fade tweens, and places its text over its world point
// through the main camera. The pop-ups are given a long life so they stay alive for every iteration.
static void BM_PopUpsOneFrame(benchmark::State& state) {
    engine::World world;
    world.SetContentRoot(VORNIK_TEST_CONTENT_DIR);
    Vornik::RegisterGame(world.registry());
    world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = engine::Templates::Instantiate(world, "Combat/DamagePopUp", nullptr);
        if (!o) {
            state.SkipWithError("Combat/DamagePopUp did not build");
            return;
        }
        o->SetPosition({static_cast<float>(i % 10) * 0.5f, static_cast<float>(i / 10) * 0.5f, 0});
        auto* popUp = o->GetComponent<Vornik::PopUp_DamageTaken>();
        popUp->totalDuration = 1e6f;
        popUp->SetupPopUp(static_cast<float>(10 + i), 0.3f, {1, 0, 0, 1});
    }
    world.Frame(1 / 60.0f);  // first frames: pop-ups start, tweens begin
    for (auto _ : state) world.Frame(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PopUpsOneFrame)->Arg(100);
