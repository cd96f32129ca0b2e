#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/merge/Energy.h"
#include "game/merge/EnergyObserver.h"
#include "game/merge/Item.h"
#include "game/merge/ItemObserver.h"
#include "game/merge/ItemUI.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeGrid.h"
#include "game/merge/Slot.h"
#include "game/progression/Player.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mergetest {

using Status = Vornik::Item::Status;

// The board of tests/content/Scenes/Merge: 6 × 3 cells laid out by Merge/Layout,
//   row 0:  a1 boxed, -, b1 boxed, -, -, b1 boxed
//   row 1:  a1 locked, -, a1, a1, b1, gen (3 charges, 100 s recharge)
//   row 2:  a1 boxed, -, -, chest (a1, a2, a3), -, -
// with a1 + a1 → a2 → a3 and bonus → bonus2, the managers, the energy pool and the panel's widgets.
class MergeFixture : public ::testing::Test {
protected:
    // The store keeps the last connection to the second, so the clock starts on a whole second.
    static constexpr int64_t kStartMs = 1'798'000'000'000;

    void SetUp() override {
        scene.world->clock().SetNow(kStartMs);
        Open();
    }

    // Builds the scene on the current store and runs its first frame (the board is built then).
    void Open() {
        ASSERT_TRUE(scene.Load("Scenes/Merge"));
        scene.Step();
        Bind();
    }
    void Bind() {
        controller = Vornik::MergeController::Instance();
        ASSERT_TRUE(controller);
        grid = controller->mergeGrid.Get();
        ASSERT_TRUE(grid);
        data = Vornik::VnBehaviour::DATAMANAGER.Get();
        energy = Vornik::Energy::Instance();
        observer = controller->selectedObserver.Get();
    }

    // Quits (the game saves, unless `save` is false: a crash), moves the wall clock on by
    // `awaySeconds` and starts again on the same save.
    void Restart(double awaySeconds = 0, bool save = true) {
        const int64_t now = scene.world->clock().NowMs();
        if (save) scene.world->Quit();
        scene.world.reset();
        scene.world = std::make_unique<engine::World>();
        scene.world->clock().Freeze();
        scene.world->clock().SetNow(now + static_cast<int64_t>(awaySeconds * 1000));
        scene.world->random().Seed(1);
        scene.world->Service<engine::Prefs>().Open(engine::StorePath(scene.dir.Str()));
        scene.world->SetContentRoot(testsupport::TestContentDir());
        Vornik::RegisterGame(scene.world->registry());
        Open();
    }

    Vornik::Slot* cell(int k) const { return grid->slots().at(static_cast<size_t>(k)); }
    Vornik::Item* at(int k) const { return grid->ItemAt(cell(k)); }
    std::string guidAt(int k) const {
        Vornik::Item* i = at(k);
        return i ? i->guid : std::string("-");
    }
    static engine::Vec2 Centre(engine::GameObject* o) {
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    // Real pointer input through the event system.
    void Pointer(engine::PointerAction a, engine::Vec2 p) {
        scene.world->Service<engine::EventSystem>().InjectPointer(a, p);
        scene.Step();
    }
    void Tap(int k) {
        const engine::Vec2 p = Centre(cell(k)->gameObject());
        Pointer(engine::PointerAction::Down, p);
        Pointer(engine::PointerAction::Up, p);
    }
    // Drags whatever is in cell `from` to the centre of cell `to` and lets the animations finish.
    void Drag(int from, int to) {
        const engine::Vec2 a = Centre(cell(from)->gameObject());
        const engine::Vec2 b = Centre(cell(to)->gameObject());
        Pointer(engine::PointerAction::Down, a);
        for (int i = 1; i <= 6; ++i) Pointer(engine::PointerAction::Move, a + (b - a) * (i / 6.0f));
        Pointer(engine::PointerAction::Up, b);
        scene.StepSeconds(1);
    }
    int ErrorsSince(int64_t since) const {
        int n = 0;
        for (const engine::LogLine& l : engine::Log::Since(since)) n += l.level == engine::LogLevel::Error;
        return n;
    }
    std::string Saved() {
        data->onSave().Invoke();
        return data->GetString(grid->SaveKey());
    }

    testsupport::GameScene scene;
    Vornik::MergeController* controller = nullptr;
    Vornik::MergeGrid* grid = nullptr;
    Vornik::DataManager* data = nullptr;
    Vornik::Energy* energy = nullptr;
    Vornik::ItemObserver* observer = nullptr;
};

}  // namespace mergetest
