/*
 * Assembles screens from nested game objects. CreateScreen makes the root with its canvas and
 * dimmer, and the caller then hangs panels, texts and buttons below it. Every element but the root
 * goes through AddElement, which places it by anchors alone; a button is a panel with a Button
 * component and a text child. The functions keep no state, so the caller holds on to the returned
 * root and destroys it to close the screen.
 */
#include "engine/platform/Overlays.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace Overlays {
namespace {

GameObject* AddElement(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax) {
    GameObject* o = parent->world().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    // With no size delta and no offset the rectangle is exactly the anchor span: {0.1, 0.2} to
    // {0.9, 0.4} covers 80% of the parent's width and 20% of its height.
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return o;
}

}  // namespace

GameObject* CreateScreen(World& world, const std::string& name, Rgba dimmer) {
    GameObject* root = world.CreateObject(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    GameObject* dim = AddElement(root, "Dimmer", {0, 0}, {1, 1});
    auto* image = dim->AddComponent<UiImage>();
    image->color = dimmer;
    image->raycastTarget = true;  // swallows every press aimed at the game behind
    return root;
}

GameObject* AddPanel(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Rgba color,
                     float cornerRadius) {
    GameObject* o = AddElement(parent, name, anchorMin, anchorMax);
    auto* image = o->AddComponent<UiImage>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return o;
}

Text* AddText(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
              Vec2 anchorMin, Vec2 anchorMax, Rgba color) {
    GameObject* o = AddElement(parent, name, anchorMin, anchorMax);
    auto* t = o->AddComponent<Text>();
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->SetFontSize(fontSize);
    t->SetText(text);
    return t;
}

Button* AddButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchorMin,
                  Vec2 anchorMax, Rgba color, std::function<void()> onClick) {
    GameObject* o = AddPanel(parent, name, anchorMin, anchorMax, color, 36);
    auto* b = o->AddComponent<Button>();
    b->onClick.AddListener(std::move(onClick));
    // The label spans the whole button. Callers look this child up as "Text" to restyle or rewrite
    // it, so the name must stay.
    AddText(o, "Text", label, 64, {0, 0}, {1, 1}, {0.1f, 0.1f, 0.12f, 1})->SetBold(true);
    return b;
}

}  // namespace Overlays
}  // namespace engine
