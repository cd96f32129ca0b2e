#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DrawUi.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The HUD at its busiest: a scroll view of 50 upgrade buttons (a rounded image and a label each)
// in a two-column grid sized to its content, plus 10 counters along the top: 50 widgets and 60
// texts, all on screen, drawn headless at the phone's screen size.
namespace {

using namespace engine;

constexpr int kRows = 50;
constexpr int kCounters = 10;

struct UiBenchScene {
    World world;
    Renderer renderer;
    RectTransform* list = nullptr;
    std::vector<Text*> counters;

    UiBenchScene() {
        Log::SetLevel(LogLevel::Warn);
        renderer.Open(RendererOptions{});
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < kCounters; ++i) {
            GameObject* o = Element("counter" + std::to_string(i), canvas, {0, 1}, {0, 1});
            o->GetComponent<RectTransform>()->SetAnchoredPosition(
                {70.0f + (i % 5) * 240, -60.0f - (i / 5) * 90});
            o->GetComponent<RectTransform>()->SetSizeDelta({220, 80});
            auto* t = o->AddComponent<Text>();
            t->SetText("<color=#FFD700>" + std::to_string(i * 1234) + "</color> K");
            counters.push_back(t);
        }
        GameObject* view = Element("view", canvas, {0, 0}, {1, 0});
        view->GetComponent<RectTransform>()->SetPivot({0.5f, 0});
        view->GetComponent<RectTransform>()->SetSizeDelta({0, 2460});
        view->AddComponent<UiImage>()->color = {0.1f, 0.1f, 0.15f, 1};
        GameObject* content = Element("content", view, {0, 1}, {1, 1});
        list = content->GetComponent<RectTransform>();
        list->SetPivot({0.5f, 1});
        auto* grid = content->AddComponent<GridLayoutGroup>();
        grid->cellSize = {580, 88};
        grid->spacing = {16, 8};
        grid->padding = {28, 28, 24, 24};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 2;
        content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content = list;
        for (int i = 0; i < kRows; ++i) {
            GameObject* row = Element("row" + std::to_string(i), content, {0, 1}, {0, 1});
            auto* image = row->AddComponent<UiImage>();
            image->color = {0.2f, 0.5f, 1, 1};
            image->cornerRadius = 24;
            row->AddComponent<Button>();
            GameObject* label = Element("label", row, {0, 0}, {1, 1});
            label->GetComponent<RectTransform>()->SetSizeDelta({-40, 0});
            auto* t = label->AddComponent<Text>();
            t->SetText("Damage  Lv " + std::to_string(i + 1));
            t->SetFontSize(40);
            t->alignment = TextAnchor::MiddleLeft;
        }
    }

    GameObject* Element(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax) {
        GameObject* o = world.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->SetAnchors(anchorMin, anchorMax);
        return o;
    }

    void Draw() {
        renderer.BeginFrame(Color::FromBytes(120, 190, 235));
        DrawUi(world, renderer);
        renderer.EndFrame();
    }
};

// Steady state: nothing moves, layouts are checked and found clean, everything is drawn.
void BM_UiDrawSteady(benchmark::State& state) {
    UiBenchScene scene;
    if (!scene.renderer.IsOpen()) return state.SkipWithError("renderer did not open");
    scene.Draw();
    for (auto _ : state) scene.Draw();
    state.counters["texts"] = scene.renderer.Stats().texts;
}
BENCHMARK(BM_UiDrawSteady)->Unit(benchmark::kMillisecond);

// The worst frame: the list is laid out again (a row was bought) and the counters change.
void BM_UiRelayoutAndDraw(benchmark::State& state) {
    UiBenchScene scene;
    if (!scene.renderer.IsOpen()) return state.SkipWithError("renderer did not open");
    scene.Draw();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < scene.counters.size(); i += 3)
            scene.counters[i]->SetText(std::to_string(frame * 17 + i));
        LayoutRebuilder::ForceRebuild(scene.list);
        scene.Draw();
    }
}
BENCHMARK(BM_UiRelayoutAndDraw)->Unit(benchmark::kMillisecond);

// The UI's own share of a frame: the same walk, layout check and draw calls, into a renderer that is
// not open and so fills no pixels.
void BM_UiWalkWithoutPixels(benchmark::State& state) {
    UiBenchScene scene;
    scene.Draw();
    scene.renderer.Close();
    for (auto _ : state) DrawUi(scene.world, scene.renderer);
}
BENCHMARK(BM_UiWalkWithoutPixels)->Unit(benchmark::kMicrosecond);

// The same in a frame where the scene's shape changed (something shown, hidden, added or moved in
// the hierarchy anywhere in the world): the walk is recorded again before it is drawn.
void BM_UiWalkAfterSceneChange(benchmark::State& state) {
    UiBenchScene scene;
    scene.Draw();
    scene.renderer.Close();
    for (auto _ : state) {
        scene.world.NoteSceneChange();
        DrawUi(scene.world, scene.renderer);
    }
}
BENCHMARK(BM_UiWalkAfterSceneChange)->Unit(benchmark::kMicrosecond);

// What a tap costs before any handler runs: the ray cast through every canvas.
void BM_UiRaycast(benchmark::State& state) {
    UiBenchScene scene;
    EventSystem& events = scene.world.Service<EventSystem>();
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        events.RaycastAll({300, 1200}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_UiRaycast);

}  // namespace
