/*
 * Writes the line naming the next rarity tier and the level that opens it, and bounces in a popup
 * after the win that opens one. Wake subscribes to the game's state; a win or a loss refreshes the
 * line, and a win also tries the popup. The line is also rewritten when the object is enabled and
 * when the texts change. Both paths ask Invocation for the next tier from the stored level, so
 * they agree on which tier that is. A popup lives apart from this component and is destroyed by
 * its button or through the queue's callback.
 */
#include "game/collection/UI_TextRarityTier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/collection/Invocation.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/PopupQueue.h"
#include "game/framework/DataManager.h"
#include "game/services/Tr.h"

#include <fmt/format.h>
#include <cctype>

#include <algorithm>
#include <cmath>

namespace Vornik {

namespace {

int Channel(float c) {
    return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void UI_TextRarityTier::Fields(engine::FieldVisitor& v) {
    v("_colorRareTier", _colorRareTier);
    v("_colorEpicTier", _colorEpicTier);
    v("_colorLegendaryTier", _colorLegendaryTier);
    v("_colorNightmareTier", _colorNightmareTier);
    v("_popupTierRareUnlocked", _popupTierRareUnlocked);
    v("_popupTierEpicUnlocked", _popupTierEpicUnlocked);
    v("_popupTierLegendaryUnlocked", _popupTierLegendaryUnlocked);
    v("_popupTierNightmareUnlocked", _popupTierNightmareUnlocked);
}

void UI_TextRarityTier::Wake() {
    VnBehaviour::Wake();
    text = gameObject()->GetComponent<engine::Text>();
    if (Game* g = game())
        g->onStateChange.AddListener(this, [this](Game::States s) {
            // Other state changes leave both the line and the popup alone.
            if (s != Game::States::Lose && s != Game::States::Win) return;
            UpdateText();
            if (s == Game::States::Win) TryShowPopUp();
        });
}

void UI_TextRarityTier::OnEnable() {
    UpdateText();
}

// Tiers without a colour of their own come out white.
engine::Rgba UI_TextRarityTier::GetTierColor(RarityTier rarity) const {
    switch (rarity) {
        case RarityTier::Rare:
            return _colorRareTier;
        case RarityTier::Epic:
            return _colorEpicTier;
        case RarityTier::Legendary:
            return _colorLegendaryTier;
        case RarityTier::Nightmare:
            return _colorNightmareTier;
        default:
            return engine::Rgba{1, 1, 1, 1};
    }
}

// With the default Legendary colour the channels are 255, 176 and 46, giving "FFB02E". Alpha is
// dropped.
std::string UI_TextRarityTier::GetTierColorString(RarityTier rarity) const {
    const engine::Rgba c = GetTierColor(rarity);
    return fmt::format("{:02X}{:02X}{:02X}", Channel(c.r), Channel(c.g), Channel(c.b));
}

// Does nothing until Wake has found the text component and a data manager exists.
void UI_TextRarityTier::UpdateText() {
    engine::Text* t = text.Get();
    const DataManager* d = dataManager();
    if (!t || !d) return;
    const int level = d->GetLevel();
    // From the Nightmare level on there is no further tier to announce, so the line is emptied
    // before the next tier is asked for.
    if (level >= Invocation::GetTierUnlockLevel(RarityTier::Nightmare)) {
        t->SetText("");
        return;
    }
    const RarityTier next = Invocation::NextRarityTierToUnlock(level);
    std::string nameKey = "rarity.";
    // The text key is the tier's name in lower case, so a tier named "Epic" looks up
    // "rarity.epic". The cast to unsigned char is needed because tolower is undefined for negative
    // char values.
    for (const char* c = kRarityTierNames[static_cast<int>(next)]; *c; ++c)
        nameKey += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    const std::string tier = "<#" + GetTierColorString(next) + ">" + Tr(*this, nameKey) + "</color>";
    const std::string levelText =
        "<color=yellow>" + std::to_string(Invocation::GetTierUnlockLevel(next)) + "</color>";
    t->SetText(Tr(*this, "summon.next_tier", {tier, levelText}));
}

void UI_TextRarityTier::TryShowPopUp() {
    const DataManager* d = dataManager();
    if (!d) return;
    // A win in loop mode or on a challenge map leaves the level where it is: the tier has not
    // opened, and celebrating it would repeat on every such win.
    if (const Game* g = game(); g && !g->WinMovesLevelOn()) return;
    // On Win the stored level is still the one just won: the game moves it on after its listeners.
    const int level = d->GetLevel();
    const RarityTier next = Invocation::NextRarityTierToUnlock(level);
    // For a tier that opens at level 500, winning level 499 gives 500 == 499 + 1 and shows the
    // popup; winning 498 does not.
    if (Invocation::GetTierUnlockLevel(next) == level + 1) ShowPopUp(next);
}

// Null means the tier has no popup at all; a tier whose field was left unset returns an empty
// reference instead. ShowPopUp treats both as nothing to show.
const engine::TemplateRef* UI_TextRarityTier::GetTemplatePopup(RarityTier rarity) const {
    switch (rarity) {
        case RarityTier::Rare:
            return &_popupTierRareUnlocked;
        case RarityTier::Epic:
            return &_popupTierEpicUnlocked;
        case RarityTier::Legendary:
            return &_popupTierLegendaryUnlocked;
        case RarityTier::Nightmare:
            return &_popupTierNightmareUnlocked;
        default:
            return nullptr;
    }
}

// The popup is placed beside the menu, under the menu's own parent; without a menu it gets no
// parent.
engine::GameObject* UI_TextRarityTier::ShowPopUp(RarityTier rarity) {
    const engine::TemplateRef* popup = GetTemplatePopup(rarity);
    if (!popup || popup->IsEmpty()) return nullptr;
    Game* g = game();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    engine::GameObject* parent = hud ? hud->gameObject()->parent() : nullptr;
    engine::GameObject* o = engine::Templates::Instantiate(world(), *popup, parent);
    if (!o) return nullptr;
    // The template's own scale must be read before it is zeroed, since the bounce has to settle on
    // it. The x value stands for all axes.
    const float base = o->localScale().x;
    o->SetLocalScale(engine::Vec3{0, 0, 0});
    DoScaleBounce(o, kBounceFirst, kBounceSecond, kBounceSeconds, base);
    if (engine::Button* b = o->GetComponentInChildren<engine::Button>()) {
        // The callbacks hold a Ref and not a raw pointer, because the button and the queue can
        // each destroy the popup; whichever comes second finds null and does nothing.
        engine::Ref<engine::GameObject> ref = o;
        engine::World* w = &world();
        b->onClick.AddListener(o, [w, ref] {
            if (engine::GameObject* p = ref.Get()) w->Destroy(p);
        });
    }
    if (PopupQueue* q = PopupQueue::Of(*this)) {
        engine::Ref<engine::GameObject> ref = o;
        engine::World* w = &world();
        q->RequestActivation(o, PopupPriority::TierUnlocked, [w, ref] {
            if (engine::GameObject* p = ref.Get()) w->Destroy(p);
        });
    }
    return o;
}

// With base 1, both offsets 0.2 and a duration of 0.4, the object grows to 1.2, holds there
// because the second target is the same, then settles at 1, about 0.13 seconds a phase. Each step
// starts from the previous one's completion and looks the object up again, so a popup dismissed
// midway ends the chain.
void UI_TextRarityTier::DoScaleBounce(engine::GameObject* objToScale, float firstOffset, float secondOffset,
                                      float duration, float baseScale) {
    if (!objToScale) return;
    const float phase = duration / 3;
    engine::Ref<engine::GameObject> ref = objToScale;
    engine::tween::Scale(objToScale, baseScale + firstOffset, phase)
        .OnComplete([ref, secondOffset, baseScale, phase] {
            engine::GameObject* o = ref.Get();
            if (!o) return;
            engine::tween::Scale(o, baseScale + secondOffset, phase).OnComplete([ref, baseScale, phase] {
                if (engine::GameObject* p = ref.Get()) engine::tween::Scale(p, baseScale, phase);
            });
        });
}

void UI_TextRarityTier::OnTextsChanged() {
    UpdateText();
}

}  // namespace Vornik
