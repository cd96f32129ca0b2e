#include "game/framework/BigNumber.h"
#include "game/framework/BigNumberFormatter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <utility>

// One benchmark iteration is one operation on a pair from a fixed pool, so the reported time is the
// cost per operation. bench/bignum-node.mjs builds the identical pools (same generator, same constants)
// for the side-by-side run against break_infinity.js; keep the two in step.

namespace {

using Vornik::BigNumber;

constexpr std::size_t kPoolSize = 1024;
constexpr uint32_t kSeed = 2463534242u;
constexpr uint32_t kMantissaSteps = 999'000;  // mantissas in [1, 1000) by steps of 0.001
constexpr uint32_t kExponentSteps = 101;      // exponents 0, 3, ..., 300: a late game's amounts
constexpr uint32_t kCloseSteps = 6;           // close pairs: 0 to 15 apart, within a double's digits
constexpr uint32_t kFarFirstStep = 11;        // far pairs: 33 to 90 apart, beyond a double's digits
constexpr uint32_t kFarSteps = 20;
constexpr int kAccumulateRun = 1000;          // steps before the price series starts again
constexpr double kPriceGrowth = 1.07;

uint32_t XorShift(uint32_t& x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

struct Pair {
    BigNumber a, b;
};
struct Pools {
    std::array<BigNumber, kPoolSize> wide;  // neighbours are mostly far apart
    std::array<Pair, kPoolSize> close;      // the larger first, as the game subtracts
    std::array<Pair, kPoolSize> far;
};

// Each number draws its mantissa then its exponent step; a pair's second number draws a mantissa
// then its distance from the first.
const Pools& ThePools() {
    static const Pools pools = [] {
        Pools p;
        uint32_t x = kSeed;
        auto mantissa = [&] { return 1.0 + (XorShift(x) % kMantissaSteps) / 1000.0; };
        auto exponent = [&] { return 3 * static_cast<int64_t>(XorShift(x) % kExponentSteps); };
        for (BigNumber& n : p.wide) {
            const double m = mantissa();
            n = BigNumber(m, exponent());
        }
        for (auto* list : {&p.close, &p.far}) {
            const bool far = list == &p.far;
            for (Pair& pair : *list) {
                const double m = mantissa();
                pair.a = BigNumber(m, exponent());
                const double m2 = mantissa();
                const int64_t gap =
                    3 * static_cast<int64_t>(far ? kFarFirstStep + XorShift(x) % kFarSteps : XorShift(x) % kCloseSteps);
                pair.b = BigNumber(m2, pair.a.exponent + gap);
                if (pair.a < pair.b) std::swap(pair.a, pair.b);
            }
        }
        return p;
    }();
    return pools;
}

// Field by field: handing the whole struct to DoNotOptimize makes the compiler reload it as one 16-byte
// load after two 8-byte stores, a store-forwarding stall that real code does not have.
void KeepAlive(BigNumber& n) {
    benchmark::DoNotOptimize(n.value);
    benchmark::DoNotOptimize(n.exponent);
}

// Walks the wide pool pair by pair (k, k + 1), wrapping before the last element.
template <typename Op>
void RunNeighbours(benchmark::State& state, Op op) {
    const BigNumber* const first = ThePools().wide.data();
    const BigNumber* const last = first + kPoolSize - 1;
    const BigNumber* p = first;
    for (auto _ : state) {
        auto r = op(p[0], p[1]);
        benchmark::DoNotOptimize(r);
        if (++p == last) p = first;
    }
}

template <typename Op>
void RunPairs(benchmark::State& state, const std::array<Pair, kPoolSize>& pairs, Op op) {
    const Pair* const first = pairs.data();
    const Pair* const end = first + kPoolSize;
    const Pair* p = first;
    for (auto _ : state) {
        auto r = op(p->a, p->b);
        benchmark::DoNotOptimize(r);
        if (++p == end) p = first;
    }
}

void BM_BigNumberAdd(benchmark::State& state) {
    RunPairs(state, ThePools().close, [](BigNumber a, BigNumber b) { return a + b; });
}
void BM_BigNumberAddFar(benchmark::State& state) {
    RunPairs(state, ThePools().far, [](BigNumber a, BigNumber b) { return a + b; });
}
void BM_BigNumberSubtract(benchmark::State& state) {
    RunPairs(state, ThePools().close, [](BigNumber a, BigNumber b) { return a - b; });
}
void BM_BigNumberMultiply(benchmark::State& state) {
    RunNeighbours(state, [](BigNumber a, BigNumber b) { return a * b; });
}
void BM_BigNumberMultiplyDouble(benchmark::State& state) {
    RunNeighbours(state, [](BigNumber a, BigNumber) { return a * kPriceGrowth; });
}
void BM_BigNumberDivide(benchmark::State& state) {
    RunNeighbours(state, [](BigNumber a, BigNumber b) { return a / b; });
}
void BM_BigNumberCompare(benchmark::State& state) {
    RunNeighbours(state, [](BigNumber a, BigNumber b) { return a < b; });
}
// Short suffixed text fits the string's inline buffer: no allocation either.
void BM_BigNumberFormat(benchmark::State& state) {
    RunNeighbours(state, [](BigNumber a, BigNumber) {
        return Vornik::BigNumberFormatter::Format(a, Vornik::BigNumberFormatter::BASE_FORMAT);
    });
}
// One decimal and the power of ten: the fixed-digits form.
void BM_BigNumberFormat10(benchmark::State& state) {
    RunNeighbours(state, [](BigNumber a, BigNumber) { return Vornik::BigNumberFormatter::Format10(a); });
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
BENCHMARK(BM_BigNumberAddFar);
BENCHMARK(BM_BigNumberSubtract);
BENCHMARK(BM_BigNumberMultiply);
BENCHMARK(BM_BigNumberMultiplyDouble);
BENCHMARK(BM_BigNumberDivide);
BENCHMARK(BM_BigNumberCompare);
BENCHMARK(BM_BigNumberFormat);
BENCHMARK(BM_BigNumberFormat10);
BENCHMARK(BM_BigNumberAccumulate);
