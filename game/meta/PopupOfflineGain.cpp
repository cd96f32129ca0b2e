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

// multiplicator^(level − 1). The double power overflows near level 14,500 at 1.05; past that the
// power is rebuilt from its logarithm so the amount keeps growing instead of saturating.
BigNumber LevelFactor(double multiplicator, int level) {
    const double exponent = static_cast<double>(level) - 1.0;
    const double power = std::pow(multiplicator, exponent);
    if (std::isfinite(power)) return BigNumber(power);
    if (!(multiplicator > 0)) return BigNumber();
    const double log10 = exponent * std::log10(multiplicator);
    if (!std::isfinite(log10)) return BigNumber();
    const double thousands = std::floor(log10 / 3.0) * 3.0;
    return BigNumber(std::pow(10.0, log10 - thousands), static_cast<int64_t>(thousands));
}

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
    return baseCoin * LevelFactor(multiplicator, level) * minutes;
}

void PopupOfflineGain::Wake() {
    VnBehaviour::Wake();
    DataManager* d = dataManager();
    if (!d) engine::Log::Warn("offline gain: no data store in the scene; nothing is paid");
    // A missing or unreadable stored time reads as now, so it shows nothing rather than guessing.
    const int64_t now = world().clock().NowMs();
    const int64_t last = d ? d->GetLastConnection() : now;
    _minutes = engine::Clock::SecondsBetween(last, now) / kSecondsPerMinute;
    const bool show = d && _minutes >= static_cast<double>(minimumTime);
    _amount = show ? Amount(baseCoin, multiplicator, d->GetLevel(), _minutes) : BigNumber();
    if (engine::GameObject* p = popup.Get()) {
        p->SetActive(false);
        // The back key collects too: closing it any other way would forfeit the coins.
        if (PopupQueue* q = show ? PopupQueue::Of(*this) : nullptr)
            q->RequestActivation(p, PopupPriority::WelcomeBack, [this] { Collect(); });
        else
            p->SetActive(show);
    }
    if (engine::Text* t = tAmount.Get())
        t->SetText(BigNumberFormatter::Format(_amount));
    if (engine::Button* b = bGet.Get()) b->onClick.AddListener(this, [this] { Collect(); });
}

void PopupOfflineGain::Collect() {
    // Emptied before paying: a second click (a button authored outside the pop-up) pays nothing.
    const BigNumber amount = _amount;
    _amount = BigNumber();
    if (Player* p = player())
        p->AddCoins(amount);
    else
        engine::Log::Warn("offline gain: no player to pay");
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
}

}  // namespace Vornik
