#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/BigNumber.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Vornik {

// Pays the player for the time spent away. Decided when the scene starts and again each time the
// game comes back from the background (a minimised or hidden window, a phone switching apps): the
// minutes since the last save (the data store's last connection time, written on quitting and on
// going away) earn baseCoin per minute, grown by multiplicator per player level, as the fight's gold
// grows. One button collects.
//
// The amount lives only in memory: quitting with the pop-up open forfeits it, and the next start
// counts from that quit's save instead.
class PopupOfflineGain : public VnBehaviour {
public:
    // Minutes away below which nothing is shown.
    float minimumTime = 5;
    // Coins per minute away at player level 1.
    BigNumber baseCoin;
    // Growth of the per-minute rate per player level.
    double multiplicator = 1.0;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> tAmount;
    engine::Ref<engine::Button> bGet;

    // baseCoin × multiplicator^(level − 1) × minutes. No cap on the minutes; zero for a clock set
    // back. Finite for any level: a power past the double range is carried in the exponent.
    static BigNumber Amount(const BigNumber& baseCoin, double multiplicator, int level, double minutes);

    // The coins waiting for the button; zero once collected or when nothing was due.
    const BigNumber& amount() const { return _amount; }
    // The minutes away measured at wake or on the last return (negative for a clock set back).
    double minutesAway() const { return _minutes; }

    void Wake() override;
    void OnTextsChanged() override;
    void OnPause(bool paused) override;
    void Fields(engine::FieldVisitor& v) override;

private:
    // The welcome-back decision: the minutes since the last connection, and the pop-up if they
    // reach minimumTime.
    void WelcomeBack();
    void Collect();

    BigNumber _amount;
    double _minutes = 0;
};

}  // namespace Vornik
