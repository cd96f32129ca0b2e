/*
 * Keeps three texts in step with the player's damage, health and coin bonuses. Wake subscribes to
 * the player's observers and Start writes the values as they stand. From then on each change goes
 * through UpdateValue, which punches the text, rewrites it and rebuilds its row.
 */
#include "game/progression/BonusStatsObserver.h"

#include "game/framework/BigNumberFormatter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/Player.h"

#include <fmt/format.h>

namespace Vornik {

void BonusStatsObserver::Fields(engine::FieldVisitor& v) {
    v("rtDMG", rtDMG);
    v("rtHealth", rtHealth);
    v("rtCoin", rtCoin);
    v("tDMG", tDMG);
    v("tHealth", tHealth);
    v("tCoin", tCoin);
}

std::string BonusStatsObserver::Format(float percent) {
    return BigNumberFormatter::FormatPercent(percent);
}

void BonusStatsObserver::Wake() {
    VnBehaviour::Wake();
    Player* p = player();
    if (!p) {
        engine::Log::Warn("bonus display: no player in the scene; the bonuses will not show");
        return;
    }
    // The refs are resolved inside the callback, at each change, so no raw pointer is kept between
    // changes.
    p->bonusDMG.onValueChanged().AddListener(this,
                                             [this](float v) { UpdateValue(tDMG.Get(), v, rtDMG.Get()); });
    p->bonusHP.onValueChanged().AddListener(
        this, [this](float v) { UpdateValue(tHealth.Get(), v, rtHealth.Get()); });
    p->bonusCoins.onValueChanged().AddListener(
        this, [this](float v) { UpdateValue(tCoin.Get(), v, rtCoin.Get()); });
}

// Written straight to the texts, without the punch, because nothing has changed yet; with no
// player each shows the format of 0.
void BonusStatsObserver::Start() {
    const Player* p = player();
    if (engine::Text* t = tDMG.Get()) t->SetText(Format(p ? p->bonusDMG.value() : 0));
    if (engine::Text* t = tHealth.Get()) t->SetText(Format(p ? p->bonusHP.value() : 0));
    if (engine::Text* t = tCoin.Get()) t->SetText(Format(p ? p->bonusCoins.value() : 0));
}

void BonusStatsObserver::UpdateValue(engine::Text* text, float value, engine::RectTransform* layout) {
    if (!text) return;
    engine::GameObject* o = text->gameObject();
    // A change during the last punch starts from rest instead of from wherever that punch had got to.
    engine::tween::KillTweensOf(o);
    o->SetLocalScale(engine::Vec3::One());
    engine::tween::PunchScale(o, engine::Vec3{kPunch, kPunch, kPunch}, kPunchSeconds, kPunchVibrato,
                              kPunchElasticity);
    text->SetText(Format(value));
    // Has to follow SetText, so that the row is measured with the new text.
    if (layout) engine::LayoutRebuilder::ForceRebuild(layout);
}

}  // namespace Vornik
