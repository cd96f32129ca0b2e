#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace engine {
class UiImage;
}

namespace Vornik {

// The HUD bar of the level's kill progress, fed by the map: a fill from 0 (nothing killed) to 1.
// Values outside 0..1 are clamped. A value that is not a number (0 kills of 0 counted zombies, or
// worse) shows an empty bar: a level with nothing to kill has made no kill progress, and a full bar
// would read as "level done" before anything happened.
class UI_LevelProgressBar : public engine::Component {
public:
    static constexpr float kSlideSeconds = 0.12f;

    engine::Ref<engine::UiImage> _progressSlider;

    // Slides the fill to the value over kSlideSeconds of game time.
    void SetSliderValue(float newSliderValue);
    // Sets the fill at once (a new level starts with its bar in place), stopping a slide.
    void ForceSetSliderValue(float newSliderValue);
    // The fill now, or the value being slid to.
    float fill() const;
    float target() const { return _target; }

    void Fields(engine::FieldVisitor& v) override;

private:
    static float Clamp01(float value);
    float _target = 0;
};

}  // namespace Vornik
