#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 1,000 colliders, half boxes and half circles, on a 40 × 25 grid one unit apart, each under a small
// parent chain (map → chunk → object) as level content nests them; every fourth is an "Enemy".
struct Field {
    engine::World world;
    engine::Physics& physics = world.Service<engine::Physics>();

    Field() {
        engine::GameObject* map = world.CreateObject("Map");
        engine::GameObject* chunk = world.CreateObject("Chunk", map);
        for (int i = 0; i < 1000; ++i) {
            engine::GameObject* o = world.CreateObject("C", chunk);
            o->SetLocalPosition({float(i % 40), float(i / 40), 0});
            o->SetLayer(engine::LayerFromName(i % 4 == 0 ? "Enemy" : "Default"));
            if (i % 2 == 0)
                o->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 1};
            else
                o->AddComponent<engine::CircleCollider>()->radius = 0.2f;
        }
    }
};

// The hero's per-frame check: one ray along +x against the enemy layer.
void BM_RaycastNearest1000(benchmark::State& state) {
    Field f;
    const uint32_t enemy = engine::LayerMask({"Enemy"});
    for (auto _ : state) {
        auto hit = f.physics.Raycast({-1, 12.1f}, {1, 0}, 50, enemy);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastNearest1000);

// The splash of one hit: a radius-1 circle around the target, into a reused vector.
void BM_OverlapCircle1000(benchmark::State& state) {
    Field f;
    std::vector<engine::Collider*> found;
    found.reserve(64);
    const uint32_t mask = state.range(0) ? engine::kAllLayers : engine::LayerMask({"Enemy"});
    for (auto _ : state) {
        f.physics.OverlapCircle({20, 12}, 1, mask, found);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_OverlapCircle1000)->Arg(0)->Arg(1)->ArgName("allLayers");

}  // namespace
