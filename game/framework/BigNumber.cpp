#include "game/framework/BigNumber.h"

#include "engine/core/JsonParse.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace Vornik {

namespace {
// Dividing the largest finite double by 1000 this many times reaches zero (10^308 / 10^(3×211) is
// below half the smallest subnormal), so further steps of an alignment change nothing.
constexpr uint64_t kAlignStepsToZero = 256;
// Below this a power of ten is subnormal and too coarse to divide by; scale up first.
constexpr int64_t kLowestAccuratePower = -290;
constexpr int64_t kSubnormalLift = 30;
}  // namespace

BigNumber BigNumber::NormalizeSlow(double value) {
    if (!(value > 0)) return BigNumber();  // zero, negative and NaN all count as nothing
    value = Finite(value);                 // +infinity saturates
    // |log10| of a positive finite double is at most 324, so the conversion is always defined.
    auto log = static_cast<int64_t>(std::log10(value));
    int64_t e = log - log % 3;  // toward zero, to a multiple of 3
    double m = e < kLowestAccuratePower
                   ? (value * std::pow(10.0, kSubnormalLift)) / std::pow(10.0, double(e + kSubnormalLift))
                   : value / std::pow(10.0, double(e));
    // Values below 1: the exponent rounded toward zero leaves a mantissa under 1. The loops also
    // absorb a log10 or pow that is off by an ulp at a power of ten; each runs once or not at all.
    while (m < 1) {
        m *= 1000;
        e -= 3;
    }
    while (m >= 1000) {
        m /= 1000;
        e += 3;
    }
    return Raw(m, e);
}

BigNumber BigNumber::AlignFar(BigNumber a, const BigNumber& b) {
    uint64_t gap = ExponentGap(a, b);
    uint64_t steps = gap / 3 + (gap % 3 != 0 ? 1 : 0);
    // The largest table power at a time; past the point where the mantissa is zero (or for a NaN
    // written into the field) the remaining steps are skipped.
    constexpr uint64_t kStepsPerDivision = std::size(kPowersOf1000) - 1;
    uint64_t left = steps < kAlignStepsToZero ? steps : kAlignStepsToZero;
    for (; left > kStepsPerDivision && a.value != 0; left -= kStepsPerDivision)
        a.value /= kPowersOf1000[kStepsPerDivision];
    if (left <= kStepsPerDivision) a.value /= kPowersOf1000[left];
    __int128 target = static_cast<__int128>(a.exponent) + 3 * static_cast<__int128>(steps);
    a.exponent = target > std::numeric_limits<int64_t>::max() ? std::numeric_limits<int64_t>::max()
                                                              : static_cast<int64_t>(target);
    return a;
}

int BigNumber::CompareTo(const BigNumber&) const {
    throw std::logic_error("not implemented");
}

BigNumber operator%(BigNumber, BigNumber) {
    throw std::logic_error("not implemented");
}
BigNumber operator%(BigNumber, double) {
    throw std::logic_error("not implemented");
}

std::string ToJson(const BigNumber& number) {
    // ordered_json keeps the declaration order; nlohmann would write a NaN or infinity as null,
    // which would make the saved coins unreadable, hence the clean-up.
    nlohmann::ordered_json record;
    bool nan = number.value != number.value;
    record["value"] = nan ? 0.0 : BigNumber::Finite(number.value);
    record["exponent"] = nan ? int64_t{0} : number.exponent;
    return record.dump();
}

bool FromJson(std::string_view text, BigNumber& out) noexcept {
    try {
        nlohmann::json record;
        if (!engine::ParseJson(text, record) || !record.is_object()) return false;
        auto value = record.find("value");
        auto exponent = record.find("exponent");
        if (value == record.end() || exponent == record.end()) return false;
        if (!value->is_number() || !exponent->is_number_integer()) return false;
        double mantissa = value->get<double>();
        if (!std::isfinite(mantissa)) return false;  // "1e999" parses as infinity
        int64_t exp;
        if (exponent->is_number_unsigned()) {
            auto u = exponent->get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
            exp = static_cast<int64_t>(u);
        } else {
            exp = exponent->get<int64_t>();
        }
        out = BigNumber(mantissa, exp);
        return true;
    } catch (...) {
        return false;  // nothing above should throw; if it ever does, it is still a refusal
    }
}

BigNumber BigPower(double base, double exponent) {
    if (!std::isfinite(base) || !std::isfinite(exponent)) return BigNumber();
    if (exponent == 0) return BigNumber(1.0);
    if (!(base > 0)) return BigNumber();
    const double direct = std::pow(base, exponent);
    if (std::isfinite(direct)) return BigNumber(direct);
    const double log10 = exponent * std::log10(base);
    // Thousands as a multiple of 3 that an int64 holds; the mantissa is what is left of the power.
    constexpr double kLargestThousands = 9.2e18;
    const double thousands = std::floor(log10 / 3.0) * 3.0;
    if (!(thousands < kLargestThousands)) {
        constexpr int64_t kTop =
            std::numeric_limits<int64_t>::max() - std::numeric_limits<int64_t>::max() % 3;
        return BigNumber(999.999, kTop);
    }
    return BigNumber(std::pow(10.0, log10 - thousands), static_cast<int64_t>(thousands));
}

float SaturatedFloat(double value) {
    if (value != value) return 0;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

}  // namespace Vornik
