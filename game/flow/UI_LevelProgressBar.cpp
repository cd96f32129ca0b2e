/*
 * Moves a bar image's fill amount, either through a tween or at once. Both setters store the
 * clamped value in _target and kill the tweens tagged with this object before touching the image,
 * so an older slide cannot overwrite a newer value.
 */
#include "game/flow/UI_LevelProgressBar.h"

#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace Vornik {

void UI_LevelProgressBar::Fields(engine::FieldVisitor& v) {
    v("_progressSlider", _progressSlider);
}

float UI_LevelProgressBar::Clamp01(float value) {
    // NaN compares false with both bounds, so std::clamp would hand it on; it has to be caught
    // first.
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0f, 1.0f);
}

float UI_LevelProgressBar::fill() const {
    const engine::UiImage* image = _progressSlider.Get();
    return image ? image->fillAmount : 0;
}

void UI_LevelProgressBar::SetSliderValue(float newSliderValue) {
    _target = Clamp01(newSliderValue);
    engine::tween::KillTweensOf(this);
    engine::Ref<engine::UiImage> image = _progressSlider;
    if (!image) return;
    // Both lambdas hold their own copy of the reference and test it on each call, because the
    // image may go away while the slide is still running.
    engine::tween::FillTo([image] { return image ? image->fillAmount : 0.0f; },
                          [image](float f) {
                              if (image) image->fillAmount = f;
                          },
                          _target, kSlideSeconds)
        .SetTarget(this);
}

void UI_LevelProgressBar::ForceSetSliderValue(float newSliderValue) {
    _target = Clamp01(newSliderValue);
    engine::tween::KillTweensOf(this);
    if (engine::UiImage* image = _progressSlider.Get()) image->fillAmount = _target;
}

}  // namespace Vornik
