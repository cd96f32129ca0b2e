#include "game/progression/BBoost.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/framework/TimeManager.h"
#include "game/progression/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vornik {

namespace {
constexpr int kSecondsPerMinute = 60;
}  // namespace

void BBoost::Fields(engine::FieldVisitor& v) {
    v("gemPrice", gemPrice);
    v("duration", duration);
    v("tPrice", tPrice);
    v("tDuration", tDuration);
    v("bBoost", bBoost);
    v("tTimeLeft", tTimeLeft);
}

std::string BBoost::DurationText(int seconds) {
    if (seconds < kSecondsPerMinute) return std::to_string(std::max(seconds, 0)) + "s";
    return std::to_string(seconds / kSecondsPerMinute) + "min";
}

std::string BBoost::TimeLeftText(float seconds) {
    const int whole = seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0;
    const int s = whole % kSecondsPerMinute;
    return std::to_string(whole / kSecondsPerMinute) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void BBoost::Start() {
    if (engine::Text* t = tPrice.Get()) t->SetText(std::to_string(gemPrice));
    if (engine::Text* t = tDuration.Get()) t->SetText(DurationText(duration));
    if (engine::Button* b = bBoost.Get()) b->onClick.AddListener(this, [this] { Buy(); });
    ResumeSaved();
    UpdateButton();
    if (Game* g = game())
        if (MenuGame* hud = g->menuGame.Get())
            hud->OnUpdateGems.AddListener(this, [this] { UpdateButton(); });
    RefreshTimeLeft();
}

void BBoost::Update() {
    // The button comes back as soon as the boost ends, not only at the next change of the gems shown.
    if (_shownBoosting && !IsBoosting()) UpdateButton();
    RefreshTimeLeft();
}

bool BBoost::IsBoosting() const {
    return _timeScaler.type != TimeScaler::Type::None && TimeManager::IsActive(_timeScaler);
}

float BBoost::TimeLeft() const {
    if (!IsBoosting()) return 0;
    return static_cast<float>(std::max(0.0, _endsAt - world().time.unscaledTime));
}

void BBoost::UpdateButton() {
    const bool boosting = IsBoosting();
    if (engine::Button* b = bBoost.Get()) b->SetInteractable(!boosting);
    _shownBoosting = boosting;
    RefreshTimeLeft();
}

void BBoost::RefreshTimeLeft() {
    engine::Text* t = tTimeLeft.Get();
    if (!t) return;
    const bool boosting = IsBoosting();
    if (t->gameObject()->activeSelf() != boosting) t->gameObject()->SetActive(boosting);
    if (boosting) t->SetText(TimeLeftText(TimeLeft()));
}

void BBoost::Buy() {
    Player* p = player();
    if (!p) {
        engine::Log::Warn("boost button: no player in the scene");
        return;
    }
    if (IsBoosting() || p->IsBuying(*this)) return;
    if (!p->CanBuyWithGems(gemPrice)) return;  // the missing-gems pop-up is up
    Boost(kBoostFactor, static_cast<float>(duration));
    // Charged only once the speed is really on: without a time manager the entry never takes.
    if (!IsBoosting()) {
        engine::Log::Error("boost button: the boost did not start; no gems taken");
        _timeScaler = TimeScaler{};
        UpdateButton();
        return;
    }
    // The price and the boost's end in one commit: a restart after a crash runs what was paid for.
    DataManager* d = dataManager();
    DataManager::Transaction t(d);
    if (!p->BuyWithGems(*this, gemPrice)) {
        engine::Log::Error("boost button: the gems could not be taken; the boost is stopped");
        TimeManager::Remove(_timeScaler);
        _timeScaler = TimeScaler{};
        UpdateButton();
        return;
    }
    if (d) d->SetString(BOOST_END, engine::Clock::FormatIso(EndMs(duration)));
    if (Game* g = game()) g->EventBoost();
}

void BBoost::Boost(float timeScaleValue, float time) {
    if (engine::Button* b = bBoost.Get()) b->SetInteractable(false);
    if (Cam* c = cam()) c->CamShake(kShakeSeconds, kShakeStrength);
    Run(timeScaleValue, time);
}

void BBoost::Run(float timeScaleValue, float time) {
    _timeScaler = TimeManager::Set(timeScaleValue, time, TimeScaler::Type::Multiplicative, kBoostWeight);
    _endsAt = world().time.unscaledTime + time;
    _shownBoosting = true;
    RefreshTimeLeft();
}

void BBoost::ResumeSaved() {
    DataManager* d = dataManager();
    if (!d || !d->HasKey(BOOST_END) || duration <= 0) return;
    int64_t endMs = 0;
    if (!engine::Clock::ParseIso(d->GetString(BOOST_END), endMs)) {
        engine::Log::Warn("boost button: saved boost end \"{}\" is not a date; ignored",
                          d->GetString(BOOST_END));
        return;
    }
    const double left = engine::Clock::SecondsBetween(world().clock().NowMs(), endMs);
    if (left <= 0) return;
    // A clock set back (or a boost bought with the clock ahead) would stretch the boost: never more
    // than one boost's length, and the end is moved to match, so the next start does not run a
    // whole boost again for free.
    if (left > static_cast<double>(duration)) {
        engine::Log::Warn("boost button: the saved boost ends {} s from now, more than one boost; shortened",
                          left);
        d->SetString(BOOST_END, engine::Clock::FormatIso(EndMs(duration)));
        Run(kBoostFactor, static_cast<float>(duration));
        return;
    }
    Run(kBoostFactor, static_cast<float>(left));
}

int64_t BBoost::EndMs(int seconds) const {
    return std::min(world().clock().NowMs() + static_cast<int64_t>(seconds) * 1000, engine::Clock::kLatestMs);
}

}  // namespace Vornik
