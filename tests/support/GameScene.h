#pragma once
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/store/DataDir.h"
#include "engine/store/Prefs.h"
#include "game/framework/BigNumber.h"
#include "game/framework/RegisterFramework.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

// A big number as a double, for comparing amounts in tests.
inline double Value(const Vornik::BigNumber& n) {
    return n.value * std::pow(10.0, static_cast<double>(n.exponent));
}

// Error lines logged since the log index `since`.
inline int ErrorsSince(int64_t since) {
    int n = 0;
    for (const engine::LogLine& l : engine::Log::Since(since)) n += l.level == engine::LogLevel::Error;
    return n;
}

// A world with a fresh save store, every game component registered and the test content, stepping
// at the headless rate. Load a scene, then step frames.
class GameScene {
public:
    GameScene() : world(std::make_unique<engine::World>()) {
        world->clock().Freeze();
        world->random().Seed(1);
        world->Service<engine::Prefs>().Open(engine::StorePath(dir.Str()));
        world->SetContentRoot(TestContentDir());
        Vornik::RegisterGame(world->registry());
    }
    bool Load(const std::string& scene) {
        std::vector<std::string> errors;
        const bool ok = engine::Templates::LoadScene(*world, scene, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        return ok;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Frame(1.0f / 60.0f);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    engine::KvStore& store() { return world->Service<engine::Prefs>().store(); }

    TempDir dir;
    std::unique_ptr<engine::World> world;
};

}  // namespace testsupport
