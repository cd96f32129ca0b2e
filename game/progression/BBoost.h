#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/TimeScaler.h"
#include "game/framework/VnBehaviour.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Vornik {

// The HUD's boost button: sells, for gems, a spell during which the whole game runs twice as fast.
// The speed is a time-scale entry of TimeManager that removes itself after the boost's real-time
// duration, so an advert (which pauses through TimeManager) freezes a running boost and the boost
// resumes with it; time spent on the advert still counts against the boost.
//
// The boost's end is saved as a UTC time, so a boost bought just before quitting is not lost: a game
// started before that time takes the remainder up again (time away counts, as for a real clock).
class BBoost : public VnBehaviour {
public:
    // "BoostEnd": the UTC end of the last boost bought, as ISO text.
    static constexpr const char* BOOST_END = "BoostEnd";
    static constexpr float kBoostFactor = 2;
    static constexpr int kBoostWeight = 10;
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kShakeStrength = 0.5f;

    int gemPrice = 5;
    // Seconds of real time.
    int duration = 3;
    engine::Ref<engine::Text> tPrice;
    // The length on offer ("3min"); durations under a minute show in seconds ("30s").
    engine::Ref<engine::Text> tDuration;
    engine::Ref<engine::Button> bBoost;
    // Optional: the time left of a running boost ("2:59"), active only while one runs.
    engine::Ref<engine::Text> tTimeLeft;

    // Interactable exactly when no boost of this button is running.
    void UpdateButton();
    // Runs the game `timeScaleValue` times faster for `time` real seconds, without charging.
    void Boost(float timeScaleValue, float time);
    bool IsBoosting() const;
    // Real seconds left of the running boost; 0 when none runs.
    float TimeLeft() const;

    // "3min", or "45s" under a minute.
    static std::string DurationText(int seconds);
    // "2:59" (minutes:seconds, rounded up so the last second reads 0:01, never 0:00).
    static std::string TimeLeftText(float seconds);

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Buy();
    void ResumeSaved();
    // The time-scale entry and the countdown, without the button's feedback.
    void Run(float timeScaleValue, float time);
    // Now plus `seconds`, within the dates the clock reads.
    int64_t EndMs(int seconds) const;
    void RefreshTimeLeft();

    TimeScaler _timeScaler;
    // On the world's real-time clock; only meaningful while the entry is active.
    double _endsAt = 0;
    bool _shownBoosting = false;
};

}  // namespace Vornik
