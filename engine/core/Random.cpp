/*
 * Produces repeatable random numbers: Seed fills the four state words, NextU64 advances them, and
 * both Range functions map its output, one draw or more per call.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    _seed = seed;
    uint64_t x = seed;
    // SplitMix advances the local x, so the words differ and cannot all be zero, a state the
    // generator would never leave.
    for (auto& s : _s) s = SplitMix(x);
}

// xoshiro256**
uint64_t Random::NextU64() {
    const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

float Random::Range(float min, float max) {
    // 24 random bits over 2^24 - 1 steps reach both ends of the range.
    const double unit = static_cast<double>(NextU64() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracts in 64 bits, since the distance between two ints can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the draw unbiased for spans that do not divide 2^64.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For a span of 10 the limit ends in 610 and the six draws from there to UINT64_MAX are
    // redrawn.
    uint64_t r;
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

}  // namespace engine
