/*
 * Casts a screen point into a small canvas and checks which UI images are reported, and in what
 * order. Two panels of different size overlap on one canvas, a frame is run, and the static
 * raycast call hands its hits to a callback.
 */
#include "game/framework/Raycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

using namespace Vornik;

namespace {

TEST(RaycasterTest, HitsFrontToBackAndNothingOverAnEmptyArea) {
    engine::World world;
    world.CreateObject("Raycaster")->AddComponent<Raycaster>();
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto addPanel = [&](const char* name, engine::Vec2 size) {
        engine::GameObject* o = world.CreateObject(name, canvas);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        o->AddComponent<engine::UiImage>();
        return o;
    };
    // The larger panel is created first, so its later sibling lies in front of it and must be
    // listed first.
    addPanel("Back", {800, 800});
    addPanel("Front", {200, 200});
    world.Frame(1.0f / 60.0f);

    std::vector<std::string> names;
    Raycaster::Raycast({312, 672}, [&](const std::vector<engine::RaycastResult>& hits) {
        for (auto& h : hits) names.push_back(h.gameObject->name());
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Back"}));

    // Starting at 99 shows that the callback does run for an empty area, with an empty list.
    size_t count = 99;
    Raycaster::Raycast({5, 5}, [&](const std::vector<engine::RaycastResult>& hits) { count = hits.size(); });
    EXPECT_EQ(count, 0u);
}

}  // namespace
