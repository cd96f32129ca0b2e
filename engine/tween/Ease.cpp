/*
 * Turns a tween's progress into an eased value and converts between curves and their names.
 * EaseValue clamps the time, answers the Flash family first, pins both ends of the other curves
 * and only then evaluates a formula. Several Out and InOut curves reuse an In curve by mirroring
 * it or squeezing it into half the time. No call changes shared state, so calls may come in any
 * order.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;
constexpr float kDefaultElasticPeriod = 0.3f;
// InOutElastic spreads the same swings over both halves of the tween.
constexpr float kInOutElasticPeriod = 0.45f;
// InOutBack scales the overshoot so each half swings as far as In/OutBack do over a whole tween.
constexpr float kInOutBackScale = 1.525f;

// clang-format off
const char* const kNames[kEaseCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};
// clang-format on

// The three shapes of each power family, from the "in" curve t^n.
float InPow(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
float OutPow(float t, int n) {
    return 1 - std::pow(1 - t, static_cast<float>(n));
}
// The first half is t^n scaled by 2^(n-1), the second its mirror image, so both meet at 0.5. With
// n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 0.875.
float InOutPow(float t, int n) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

// Since n equals d squared, neighbouring hops join at exactly 1: at t = 2/d the second hop gives
// 0.25 + 0.75 and the third 0.0625 + 0.9375. Changing one constant alone opens a jump between
// hops.
float OutBounce(float t) {
    // Four parabolic hops of falling height; the constants make the first one land at t = 1/2.75.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic swing of amplitude `a` and period `p` (both already defaulted), as the "in" curve.
float ElasticIn(float t, float a, float p) {
    // The phase shift s makes the curve end on 1: at t = 1 the sine is -1/a, which the amplitude
    // cancels. An amplitude under 1 has no such angle, as asin(1 / a) would be NaN, so it is
    // raised to 1, where the shift is a quarter period.
    float s;
    if (a < 1) {
        a = 1;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(1 / a);
    }
    const float u = t - 1;
    return -(a * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p));
}

// Rounds to the nearest half: 1.70158 doubles to 3.40, rounds to 3 and gives 1.5 flashes, so the
// default overshoot ends a Flash curve at 1.
float FlashCount(float overshoot) {
    if (!(overshoot > 0.5f)) return 0.5f;  // also catches NaN
    return std::round(overshoot * 2) / 2;
}

// `flashes` smooth pulses 0 → 1 → 0 spread evenly over 0..1.
float Flashes(float t, float flashes) {
    // The end is answered without the sine, whose rounding would miss exact 0 or 1. The equality
    // test is reliable because FlashCount returns only multiples of one half, which a float holds
    // exactly at this size.
    if (t >= 1) return std::fmod(flashes, 1.0f) == 0.5f ? 1.0f : 0.0f;
    const float s = std::sin(kPi * t * flashes);
    return s * s;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    if (!(t > 0)) t = 0;  // NaN reads as the start
    if (t > 1) t = 1;
    // The Flash family is handled before the end checks below, since a whole number of flashes
    // must finish at 0, not 1. The variants bend only the time passed in; the pulse shape stays
    // the same.
    switch (ease) {
        case Ease::Flash:
            return Flashes(t, FlashCount(overshoot));
        case Ease::InFlash:
            return Flashes(t * t, FlashCount(overshoot));
        case Ease::OutFlash:
            return Flashes(OutPow(t, 2), FlashCount(overshoot));
        case Ease::InOutFlash:
            return Flashes(InOutPow(t, 2), FlashCount(overshoot));
        default:
            break;
    }
    // Exact ends for every other curve, whatever rounding the formulas do there.
    if (t == 0) return 0;
    if (t == 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            // Near t = 0 this approaches 2^-10, about 0.001, rather than 0, which is why the ends
            // are pinned above.
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack: {
            const float s = overshoot;
            // Negative while t is below s / (s + 1), about 0.63 for the default overshoot; that is
            // the pull back before the move.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            const float s = overshoot, u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            const float s = overshoot * kInOutBackScale;
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((s + 1) * u - s) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InElastic:
            return ElasticIn(t, overshoot, period > 0 ? period : kDefaultElasticPeriod);
        case Ease::OutElastic:
            // The In curve run backwards and flipped, so the swings come at the end. A period of 0
            // or less takes the default, which also keeps ElasticIn from dividing by zero.
            return 1 - ElasticIn(1 - t, overshoot, period > 0 ? period : kDefaultElasticPeriod);
        case Ease::InOutElastic: {
            const float p = period > 0 ? period : kInOutElasticPeriod;
            // Each half is the "in" curve run at double speed; the period counts in that doubled time.
            return t < 0.5f ? ElasticIn(2 * t, overshoot, p) / 2 : 1 - ElasticIn(2 - 2 * t, overshoot, p) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        default:
            return t;
    }
}

// The index found is cast straight to Ease, so kNames must list the names in the enum's order. The
// match is case-sensitive.
bool ParseEase(std::string_view name, Ease& out) {
    for (int i = 0; i < kEaseCount; ++i)
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace engine
