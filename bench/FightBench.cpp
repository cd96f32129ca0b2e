#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/store/DataDir.h"
#include "engine/store/Prefs.h"
#include "game/combat/Character.h"
#include "game/combat/PopUp_DamageTaken.h"
#include "game/combat/Zombie.h"
#include "game/combat/ZombieMovement.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/framework/RegisterFramework.h"
#include "game/framework/ResourcesManager.h"
#include "game/framework/TimeManager.h"
#include "game/level/Map.h"
#include "game/level/MapChunk.h"
#include "game/level/MapStep.h"
#include "game/progression/Player.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

// The fight on the shipped content, headless: the managers, the hero, an ally and the first map,
// built in code so that no menu or HUD takes part in the figures.
namespace {

constexpr float kFrame = 1.0f / 60.0f;

using benchsupport::BenchDir;
using benchsupport::ContentRoot;

class FightWorld {
public:
    explicit FightWorld(const char* ally = "Characters/Rookie") {
        world.clock().Freeze();
        world.random().Seed(7);
        world.Service<engine::Prefs>().Open(engine::StorePath(dir.path()));
        world.SetContentRoot(ContentRoot());
        Vornik::RegisterGame(world.registry());
        engine::GameObject* managers = world.CreateObject("Managers");
        world.CreateObject("DataManager", managers)->AddComponent<Vornik::DataManager>();
        world.CreateObject("ResourcesManager", managers)->AddComponent<Vornik::ResourcesManager>();
        world.CreateObject("TimeManager", managers)->AddComponent<Vornik::TimeManager>();
        game = world.CreateObject("Game", managers)->AddComponent<Vornik::Game>();
        engine::GameObject* fighters = world.CreateObject("Fighters");
        hero = engine::Templates::Instantiate(world, "Characters/Hero", fighters)
                   ->GetComponent<Vornik::Character>();
        engine::GameObject* slot0 = world.CreateObject("AllyPos0", fighters);
        slot0->SetLocalPosition({-1.05f, -0.12f, 0});
        engine::GameObject* slot1 = world.CreateObject("AllyPos1", fighters);
        slot1->SetLocalPosition({-1.9f, 0.1f, 0});
        player = world.CreateObject("Player", managers)->AddComponent<Vornik::Player>();
        player->character = hero;
        hero->isMainCharacter = true;
        player->alliesPos = {slot0, slot1};
        if (ally) player->team = {engine::TemplateRef{ally}};
    }
    Vornik::Map* map() const { return game->map(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }

    BenchDir dir;
    engine::World world;
    Vornik::Game* game = nullptr;
    Vornik::Character* hero = nullptr;
    Vornik::Player* player = nullptr;
};

// The first step of the first map holds `zombies` walkers that never die, the hero and the ally
// cannot die either, and `popUps` damage numbers float over the ground for good.
// With `spacing` the zombies stand still in a line that far apart, so a hit's splash reaches the
// same few whatever their number; without it they walk in and crowd the hero.
void SetUpBusyStep(FightWorld& f, int zombies, int popUps, float spacing = 0) {
    f.Step(1);  // the map exists; its first frame (which collects the groups) is the next one
    engine::GameObject* group = f.map()->gameObject()->Find("Path/Step1/Spawn/Zombies");
    const int authored = static_cast<int>(group->childCount());
    for (int i = 0; i < zombies - authored; ++i) {
        engine::GameObject* z = engine::Templates::Instantiate(f.world, "Zombies/Walker", group);
        z->SetLocalPosition({1.5f + 0.25f * static_cast<float>(i % 40), 0, 0});
    }
    f.player->lifePoints = 1e9f;
    f.Step(1);
    for (int i = 0; i < 60 * 3; ++i) {
        f.Step(1);
        int n = 0;
        for (auto& z : f.map()->listMapSteps()[0]->ListZombies()) {
            if (!z) continue;
            if (z->hp < 1e8f && z->hpBase() > 0) z->hp = 1e9f;
            if (spacing > 0 && z->hpBase() > 0) {
                z->zombieMovement()->SetCanMove(false);
                z->gameObject()->SetPosition({1.0f + spacing * static_cast<float>(n++), 0, 0});
            }
        }
    }
    engine::GameObject* chunk = f.map()->presentMapChunk()->gameObject();
    for (int i = 0; i < popUps; ++i) {
        engine::GameObject* o = engine::Templates::Instantiate(f.world, "PopUps/DamageTaken", chunk);
        auto* p = o->GetComponent<Vornik::PopUp_DamageTaken>();
        p->totalDuration = 1e6f;
        p->SetupPopUp(static_cast<float>(i), 0.1f, {1, 1, 1, 1});
    }
    f.Step(2);
}

}  // namespace

// One frame of a busy step: the hero and an ally fighting 30 zombies (walking in, striking) with 100
// damage numbers alive. The update only: headless runs draw nothing unless asked for a picture.
static void BM_FightBusyFrame(benchmark::State& state) {
    FightWorld f;
    SetUpBusyStep(f, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) f.world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FightBusyFrame)->Args({30, 100})->Unit(benchmark::kMicrosecond);

// One frame of a step of N zombies standing in a line 0.35 apart (a hit's splash reaches three or
// four of them): what each zombie costs, which should not grow with their number.
static void BM_FightZombies(benchmark::State& state) {
    FightWorld f;
    SetUpBusyStep(f, static_cast<int>(state.range(0)), 0, 0.35f);
    for (auto _ : state) f.world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FightZombies)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same numbers walking in and crowding the hero and the ally: every hit's splash reaches all
// of them, and each of them looks for its target and its neighbours among the rest.
static void BM_FightZombiesCrowded(benchmark::State& state) {
    FightWorld f;
    SetUpBusyStep(f, static_cast<int>(state.range(0)), 0);
    for (auto _ : state) f.world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FightZombiesCrowded)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole first level, from the first frame to the win, with a new player (no upgrades) and no ally.
static void BM_FightWholeLevel(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<FightWorld>(nullptr);
        state.ResumeTiming();
        frames = 0;
        while (f->game->state() != Vornik::Game::States::Win && frames < 60 * 600) {
            f->world.Frame(kFrame);
            ++frames;
        }
        state.PauseTiming();
        if (f->game->state() != Vornik::Game::States::Win) state.SkipWithError("level 1 was not won");
        f.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["gameSeconds"] = frames * kFrame;
}
BENCHMARK(BM_FightWholeLevel)->Unit(benchmark::kMillisecond);
