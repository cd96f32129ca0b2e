#pragma once
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/EventRecorder.h"
#include "engine/store/DataDir.h"
#include "engine/store/Prefs.h"
#include "game/framework/RegisterFramework.h"
#include "game/framework/TimeManager.h"
#include "game/services/VnManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace servicestest {

inline int64_t Utc(const char* iso) {
    int64_t ms = 0;
    EXPECT_TRUE(engine::Clock::ParseIso(iso, ms)) << iso;
    return ms;
}

// One launch of the game as far as the services layer goes: a world on a save folder that outlives
// it, the shipped services template (facade, sub-components, settings panel) and a TimeManager,
// with the wall clock frozen at `now`. Destroying it and making another on the same folder is a
// relaunch.
class ServicesWorld {
public:
    ServicesWorld(const std::string& dataDir, int64_t now) : world(std::make_unique<engine::World>()) {
        world->clock().Freeze();
        world->clock().SetNow(now);
        world->random().Seed(7);
        EXPECT_TRUE(world->Service<engine::Prefs>().Open(engine::StorePath(dataDir)).Ok());
        world->SetContentRoot(VORNIK_DEFAULT_CONTENT_DIR);
        Vornik::RegisterGame(world->registry());
        engine::GameObject* managers = world->CreateObject("Managers");
        world->CreateObject("TimeManager", managers)->AddComponent<Vornik::TimeManager>();
        std::vector<std::string> errors;
        root = engine::Templates::Instantiate(*world, "Services/VnManager", managers, &errors);
        for (const auto& e : errors) ADD_FAILURE() << e;
        facade = root ? root->GetComponent<Vornik::Toolbelt::VnManager>() : nullptr;
    }
    ~ServicesWorld() {
        if (world) world->Quit();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Frame(1.0f / 60.0f);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Long enough for the attribution stand-in to report it is ready.
    void UntilAttributionReady() { StepSeconds(1); }

    engine::KvStore& store() { return world->Service<engine::Prefs>().store(); }
    int Events(const char* sink, const std::string& name) {
        return world->Service<engine::EventRecorder>().Count(sink, name);
    }
    int AttributionEvents() {
        int n = 0;
        for (const auto& e : world->Service<engine::EventRecorder>().recent()) n += e.sink == "attribution";
        return n;
    }
    engine::GameObject* Find(const std::string& path) { return root ? root->Find(path) : nullptr; }

    std::unique_ptr<engine::World> world;
    engine::GameObject* root = nullptr;
    Vornik::Toolbelt::VnManager* facade = nullptr;
};

}  // namespace servicestest
