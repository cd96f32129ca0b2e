#pragma once
#include <cstdint>

namespace engine {

// The one random source of a world. Seeded, it repeats exactly: a headless run with a seed is
// deterministic. Own generator and own range mapping, so results do not depend on the standard
// library's distributions.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eedULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t seed() const { return _seed; }

    // Uniform in the closed range [min, max].
    float Range(float min, float max);
    // Uniform in the half-open range [min, max); `min` when the range is empty.
    int Range(int min, int max);
    // Uniform in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    uint64_t NextU64();

private:
    uint64_t _s[4];
    uint64_t _seed = 0;
};

}  // namespace engine
