#include "game/meta/PopupOfflineGain.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/PopupQueue.h"
#include "game/framework/BigNumberFormatter.h"
#include "game/framework/DataManager.h"
#include "game/progression/Player.h"

#include <cmath>

namespace Vornik {

namespace {

constexpr double kSecondsPerMinute = 60.0;

}  // namespace

void PopupOfflineGain::Fields(engine::FieldVisitor& v) {
    v("minimumTime", minimumTime);
    if (v.BeginRecord("baseCoin")) {
        v("value", baseCoin.value);
        v("exponent", baseCoin.exponent);
        v.EndRecord();
    }
    v("multiplicator", multiplicator);
    v("popup", popup);
    v("tAmount", tAmount);
    v("bGet", bGet);
}

BigNumber PopupOfflineGain::Amount(const BigNumber& baseCoin, double multiplicator, int level,
                                   double minutes) {
    // A negative or NaN operand multiplies as zero, so a clock set back pays nothing.
    return baseCoin * BigPower(multiplicator, static_cast<double>(level) - 1.0) * minutes;
}

void PopupOfflineGain::Wake() {
    VnBehaviour::Wake();
    if (!dataManager()) engine::Log::Warn("offline gain: no data store in the scene; nothing is paid");
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    WelcomeBack();
    if (engine::Button* b = bGet.Get()) b->onClick.AddListener(this, [this] { Collect(); });
}

void PopupOfflineGain::OnPause(bool paused) {
    // Back from the background: the same welcome as at start, for the time away (the save on going
    // away wrote the last connection time).
    if (!paused) WelcomeBack();
}

void PopupOfflineGain::WelcomeBack() {
    DataManager* d = dataManager();
    // A missing or unreadable stored time reads as now, so it shows nothing rather than guessing.
    const int64_t now = world().clock().NowMs();
    const int64_t last = d ? d->GetLastConnection() : now;
    _minutes = engine::Clock::SecondsBetween(last, now) / kSecondsPerMinute;
    const bool show = d && _minutes >= static_cast<double>(minimumTime);
    // Coins still waiting on the pop-up (the player went away with it open) are kept, the new ones
    // added to them.
    if (show) _amount = _amount + Amount(baseCoin, multiplicator, d->GetLevel(), _minutes);
    if (engine::Text* t = tAmount.Get()) t->SetText(BigNumberFormatter::Format(_amount));
    engine::GameObject* p = popup.Get();
    if (!show || !p || p->activeSelf()) return;
    // The back key collects too: closing it any other way would forfeit the coins.
    if (PopupQueue* q = PopupQueue::Of(*this)) {
        if (!q->IsWaiting(p)) q->RequestActivation(p, PopupPriority::WelcomeBack, [this] { Collect(); });
    } else {
        p->SetActive(true);
    }
}

void PopupOfflineGain::Collect() {
    // Emptied before paying: a second click (a button authored outside the pop-up) pays nothing.
    const BigNumber amount = _amount;
    _amount = BigNumber();
    // The coins and a save of the moment they were paid at, in one commit: a restart after a crash
    // measures the time away from here and pays nothing twice, and the energy and the board keep the
    // time away they were given.
    DataManager* d = dataManager();
    DataManager::Transaction t(d);
    if (Player* p = player())
        p->AddCoins(amount);
    else
        engine::Log::Warn("offline gain: no player to pay");
    if (d && amount.value > 0) d->Save();
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
}

void PopupOfflineGain::OnTextsChanged() {
    if (engine::Text* t = tAmount.Get()) t->SetText(BigNumberFormatter::Format(_amount));
}

}  // namespace Vornik
