#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiService.h"

#include <string>

namespace uitest {

// The game's screen, drawn off-screen: what the drawing tests compare pixels on.
inline bool OpenHeadlessScreen(engine::Renderer& renderer) {
    engine::RendererOptions options;
    options.width = 624;
    options.height = 1344;
    options.headless = true;
    return renderer.Open(options);
}

// A world with one full-screen canvas and helpers to hang elements under it. Sizes and positions
// are reference units, y up, like content.
struct UiScene {
    engine::World world;
    engine::GameObject* canvas = nullptr;

    explicit UiScene(engine::Vec2 screen = {624, 1344}, int sortingOrder = 0) {
        world.Service<engine::UiService>().SetScreenSize(screen);
        canvas = AddCanvas("Canvas", sortingOrder);
    }

    engine::GameObject* AddCanvas(const std::string& name, int sortingOrder) {
        engine::GameObject* o = world.CreateObject(name);
        o->AddComponent<engine::RectTransform>();
        o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return o;
    }

    // An element pinned at `anchor` (both anchors), pivot at its centre.
    engine::GameObject* Element(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject* o = world.CreateObject(name, parent ? parent : canvas);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return o;
    }

    // The same with an image, a ray-cast target.
    engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject* o = Element(name, parent, anchor, position, size);
        o->AddComponent<engine::UiImage>();
        return o;
    }

    void Frame() { world.Frame(1.0f / 60); }
};

}  // namespace uitest
