#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// A small, deterministic mutator for JSON-shaped text: the same seed gives the same inputs on every
// machine, so a failure seen once is seen again. It mixes byte edits with the tokens that found
// faults before (numbers past every range, deep nesting, stray brackets, bad UTF-8).
class Mutator {
public:
    explicit Mutator(uint64_t seed) : _state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    // One to four edits of `text`, now and then spliced with `other` (another seed input).
    std::string Mutate(const std::string& text, const std::string& other = {});

    uint64_t Next();
    size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }

private:
    void Edit(std::string& s, const std::string& other);
    uint64_t _state;
};

// How many inputs each fuzz test feeds. VORNIK_FUZZ_SCALE multiplies it (a longer hunt by hand);
// the test command runs the default.
size_t FuzzCount(size_t base);

// The committed regression inputs of one target: tests/fuzz/corpus/<target>/*, one input per file,
// as (file name, content) in name order.
std::vector<std::pair<std::string, std::string>> Corpus(const std::string& target);

}  // namespace fuzz
