/*
 * Shows the shared energy pool as text and opens the refill popup from a button. Start subscribes
 * to the pool's two events, then sends the current values through the same handlers, so the
 * display is right before the first change arrives.
 */
#include "game/merge/EnergyObserver.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/merge/Energy.h"
#include "game/services/Tr.h"

#include <fmt/format.h>
#include <cmath>

namespace Vornik {

void EnergyObserver::Fields(engine::FieldVisitor& v) {
    v("bAdd", bAdd);
    v("energyRefillPopup", energyRefillPopup);
    v("tAmount", tAmount);
    v("tTimer", tTimer);
    v("fullColor", fullColor);
    v("fillingColor", fillingColor);
}

void EnergyObserver::Start() {
    if (engine::Button* b = bAdd.Get()) b->onClick.AddListener(this, [this] { PopupRefillEnergy(); });
    gameObject()->SetActive(true);
    if (Energy* e = Energy::Instance(); e && !_subscribed) {
        _subscribed = true;
        e->onValueChanged().AddListener(this, [this](int v) { OnValueChanged(v); });
        e->onTimerChanged().AddListener(this, [this](float t) { OnTimerChanged(t); });
    }
    if (const Energy* e = Energy::Instance()) {
        OnTimerChanged(e->timer());
        OnValueChanged(e->amount());
    }
}

void EnergyObserver::PopupRefillEnergy() {
    if (engine::GameObject* p = energyRefillPopup.Get()) p->SetActive(true);
}

std::string EnergyObserver::FormatTimer(float seconds) {
    // Rounds to the nearest second, so 59.6 shows as 01:00; a negative rest shows as 00:00.
    const long total = std::max(0L, std::lround(seconds));
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

void EnergyObserver::OnTimerChanged(float value) {
    engine::Text* t = tTimer.Get();
    if (!t) return;
    // The pool's timer rests at 0 only while it is full, so 0 is read as full here.
    if (value <= 0) {
        t->color = fullColor;
        t->SetText(Tr(*this, "merge.energy_full"));
        return;
    }
    t->color = fillingColor;
    t->SetText(FormatTimer(value));
}

void EnergyObserver::OnValueChanged(int value) {
    const bool canAdd = value < Energy::MAX_ENERGY;
    if (engine::Button* b = bAdd.Get()) {
        b->SetInteractable(canAdd);
        b->gameObject()->SetActive(canAdd);
    }
    if (engine::Text* t = tAmount.Get()) t->SetText(std::to_string(value));
}

// The label for a full pool is translated, so it has to be set again; the amount is digits only
// and can stay.
void EnergyObserver::OnTextsChanged() {
    if (const Energy* e = Energy::Instance()) OnTimerChanged(e->timer());
}

}  // namespace Vornik
