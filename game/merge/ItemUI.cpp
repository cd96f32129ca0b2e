/*
 * Turns a piece's status into what is drawn: the overlay, the icon's tint and opacity, and the
 * bubble's looping pulse. Item calls Set on every status change, repeats included, so a call has
 * to work from whatever look the last one left. Parts that are not assigned are skipped.
 */
#include "game/merge/ItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Vornik {

namespace {
// The bubble breathes: a short rest, then a one-second swell, over and over.
constexpr float kBubbleRest = 0.5f;
constexpr float kBubblePunchTime = 1.0f;
constexpr float kBubblePunch = 0.15f;
}  // namespace

void ItemUI::Fields(engine::FieldVisitor& v) {
    v("box", box);
    v("bubble", bubble);
    v("locked", locked);
    v("lockedColor", lockedColor);
    v("iIcon", iIcon);
    v("iOutline", iOutline);
    v("tTimer", tTimer);
}

void ItemUI::SetIcon(const engine::TemplateRef& icon) {
    // The outline takes the same sprite, so its shape follows the icon.
    if (engine::UiImage* i = iIcon.Get()) i->sprite = icon;
    if (engine::UiImage* i = iOutline.Get()) i->sprite = icon;
}

void ItemUI::Set(Item::Status status) {
    using S = Item::Status;
    if (engine::GameObject* o = box.Get()) o->SetActive(status == S::InBox);
    if (engine::GameObject* o = bubble.Get()) o->SetActive(status == S::InBubble);
    if (engine::GameObject* o = locked.Get()) o->SetActive(status == S::Locked);
    engine::UiImage* icon = iIcon.Get();
    engine::UiImage* outline = iOutline.Get();
    // A boxed piece hides its icon and outline, so the box does not give away the kind.
    const float alpha = status == S::InBox ? 0.0f : 1.0f;
    if (outline) outline->color.a = alpha;
    engine::GameObject* b = bubble.Get();
    if (status == S::InBubble) {
        if (b) {
            // A repeated InBubble would otherwise stack a second endless pulse, and one stopped
            // halfway would leave the bubble swollen.
            engine::tween::KillTweensOf(b);
            b->SetLocalScale(engine::Vec3::One());
            engine::tween::Sequence()
                .AppendInterval(kBubbleRest)
                .Append(engine::tween::PunchScale(b, {kBubblePunch, kBubblePunch, kBubblePunch},
                                                  kBubblePunchTime, 1, 1))
                .SetLoops(-1)
                .SetTarget(b);
        }
        // The icon may come from a box, where its alpha was 0.
        if (icon) icon->color.a = 1;
        return;
    }
    if (b) {
        // The pulse loops without end, so leaving the bubble has to stop it.
        engine::tween::KillTweensOf(b);
        b->SetLocalScale(engine::Vec3::One());
    }
    if (!icon) return;
    if (status == S::Mergable)
        icon->color = {1, 1, 1, 1};
    else if (status == S::Locked)
        icon->color = {lockedColor.r, lockedColor.g, lockedColor.b, 1};
    else
        icon->color.a = alpha;
}

}  // namespace Vornik
