#pragma once
#include <string_view>

namespace engine {

// The standard easing curves. Content and code name them as written here ("OutCubic").
// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};
// clang-format on

// Overshoot of the Back curves that gives them a 10% swing past the end.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The curve's value at `t` (clamped to 0..1). Every curve gives exactly 0 at 0 and exactly 1 at 1,
// except the Flash family; Back and Elastic leave 0..1 in between.
//
// `overshootOrAmplitude`: Back curves: how far they swing past the ends. Elastic curves: the
//   amplitude of the swings (below 1 counts as 1). Flash curves: the number of flashes.
// `period`: Elastic curves only, the length of one swing as a fraction of the tween; 0 picks 0.3
//   (0.45 for InOutElastic).
//
// The Flash family goes to 1 and back to 0 once per flash, in a smooth pulse. The flash count is
// rounded to the nearest half (at least one half): a whole number ends at 0, back at the start, so
// "two flashes" blinks a colour twice and leaves it as it was; a count ending in .5 ends at 1.
// Flash keeps the flashes evenly spaced; InFlash starts them slowly and speeds up (quadratic in),
// OutFlash starts fast and slows down, InOutFlash is slow at both ends.
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);

// Exactly the names of the enumerators; false (and `out` untouched) for anything else.
bool ParseEase(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

// Number of curves, for tables and tests.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

}  // namespace engine
