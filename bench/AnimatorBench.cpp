#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

// A busy level has a hero, allies and a few zombie groups on screen: about a hundred animators,
// each playing a clip with three tracks (the test Walk clip: a child's position, a grandchild's
// rotation, the root's scale). One world frame steps all of them.
static void BM_AnimatorsOneFrame(benchmark::State& state) {
    engine::World world;
    world.SetContentRoot(VORNIK_TEST_CONTENT_DIR);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* root = world.CreateObject("Fighter");
        engine::GameObject* body = world.CreateObject("Body", root);
        world.CreateObject("Arm", body);
        auto* anim = root->AddComponent<engine::Animator>();
        anim->SetController({"Animators/Test"});
        anim->SetBool("Walk", true);
    }
    // Past the first frames: the default state is entered, the transition taken, the tracks bound.
    for (int i = 0; i < 3; ++i) world.Frame(1 / 60.0f);
    for (auto _ : state) world.Frame(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorsOneFrame)->Arg(100);
