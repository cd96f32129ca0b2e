#include "game/framework/BigNumber.h"
#include "game/framework/BigNumberFormatter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

// One benchmark iteration is one operation on neighbours in a fixed pool, so the reported time is the
// cost per operation. bench/bignum-node.mjs builds the identical pool (same generator, same constants)
// for the side-by-side run against break_infinity.js; keep the two in step.

namespace {

using Vornik::BigNumber;

constexpr std::size_t kPoolSize = 1024;
constexpr uint32_t kSeed = 2463534242u;
constexpr uint32_t kMantissaSteps = 999'000;  // mantissas in [1, 1000) by steps of 0.001
constexpr uint32_t kExponentSteps = 11;       // exponents 0, 3, ..., 30: coins against prices
constexpr int kAccumulateRun = 1000;          // steps before the price series starts again
constexpr double kPriceGrowth = 1.07;

uint32_t XorShift(uint32_t& x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

const std::array<BigNumber, kPoolSize>& Pool() {
    static const std::array<BigNumber, kPoolSize> pool = [] {
        std::array<BigNumber, kPoolSize> p;
        uint32_t x = kSeed;
        for (BigNumber& n : p) {
            double mantissa = 1.0 + (XorShift(x) % kMantissaSteps) / 1000.0;
            int64_t exponent = 3 * static_cast<int64_t>(XorShift(x) % kExponentSteps);
            n = BigNumber(mantissa, exponent);
        }
        return p;
    }();
    return pool;
}

// Walks the pool pair by pair (k, k + 1), wrapping before the last element.
// Field by field: handing the whole struct to DoNotOptimize makes the compiler reload it as one 16-byte
// load after two 8-byte stores, a store-forwarding stall that real code does not have.
void KeepAlive(BigNumber& n) {
    benchmark::DoNotOptimize(n.value);
    benchmark::DoNotOptimize(n.exponent);
}

template <typename Op>
void RunPairs(benchmark::State& state, Op op) {
    const BigNumber* const first = Pool().data();
    const BigNumber* const last = first + kPoolSize - 1;
    const BigNumber* p = first;
    for (auto _ : state) {
        auto r = op(p[0], p[1]);
        benchmark::DoNotOptimize(r);
        if (++p == last) p = first;
    }
}

void BM_BigNumberAdd(benchmark::State& state) {
    RunPairs(state, [](BigNumber a, BigNumber b) { return a + b; });
}
void BM_BigNumberSubtract(benchmark::State& state) {
    RunPairs(state, [](BigNumber a, BigNumber b) { return a - b; });
}
void BM_BigNumberMultiply(benchmark::State& state) {
    RunPairs(state, [](BigNumber a, BigNumber b) { return a * b; });
}
void BM_BigNumberDivide(benchmark::State& state) {
    RunPairs(state, [](BigNumber a, BigNumber b) { return a / b; });
}
void BM_BigNumberCompare(benchmark::State& state) {
    RunPairs(state, [](BigNumber a, BigNumber b) { return a < b; });
}
// Short suffixed text fits the string's inline buffer: no allocation either.
void BM_BigNumberFormat(benchmark::State& state) {
    const BigNumber* const first = Pool().data();
    const BigNumber* const last = first + kPoolSize - 1;
    const BigNumber* p = first;
    for (auto _ : state) {
        auto text = Vornik::BigNumberFormatter::Format(*p, Vornik::BigNumberFormatter::BASE_FORMAT);
        benchmark::DoNotOptimize(text);
        if (++p == last) p = first;
    }
}

// The shape of an upgrade row: pay the price, the next price grows by 7 %. One iteration is one step
// (an addition and a multiplication by a double).
void BM_BigNumberAccumulate(benchmark::State& state) {
    BigNumber sum;
    BigNumber price(1.0);
    int step = 0;
    for (auto _ : state) {
        sum += price;
        price *= kPriceGrowth;
        KeepAlive(sum);
        KeepAlive(price);
        if (++step == kAccumulateRun) {
            step = 0;
            sum = BigNumber();
            price = BigNumber(1.0);
        }
    }
}

}  // namespace

BENCHMARK(BM_BigNumberAdd);
BENCHMARK(BM_BigNumberSubtract);
BENCHMARK(BM_BigNumberMultiply);
BENCHMARK(BM_BigNumberDivide);
BENCHMARK(BM_BigNumberCompare);
BENCHMARK(BM_BigNumberFormat);
BENCHMARK(BM_BigNumberAccumulate);
