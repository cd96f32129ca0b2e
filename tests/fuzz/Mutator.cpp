#include "fuzz/Mutator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fuzz {
namespace {

// Values and shapes that break readers: the edges of every number type the game stores, numbers
// past a double, brackets that open without closing, text that is not UTF-8.
const char* const kTokens[] = {
    "1e400",
    "-1e400",
    "1e300",
    "-1e300",
    "1e38",
    "3.5e38",
    "2147483647",
    "2147483648",
    "-2147483649",
    "4294967296",
    "9223372036854775807",
    "9223372036854775808",
    "18446744073709551616",
    "-9223372036854775809",
    "-1",
    "0",
    "0.5",
    "-0",
    "1e-400",
    "null",
    "true",
    "false",
    "\"\"",
    "\"x\"",
    "[]",
    "{}",
    "[",
    "]",
    "{",
    "}",
    ",",
    ":",
    "\"",
    "\\",
    "\\u0000",
    "\\ud800",
    "\xff",
    "\xc3",
    "\x00",
    "9999-12-31T23:59:59Z",
    "0000-01-01T00:00:00Z",
    "1969-12-31T23:59:59Z",
    "\"seconds\":1e300",
};

// Length of the JSON value starting at `from` (a string, a number or literal, or a bracketed value
// with everything inside it); stops at the end of the text for a value left open.
size_t ValueLength(const std::string& s, size_t from) {
    size_t i = from;
    int depth = 0;
    bool inString = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"') {
                inString = false;
                if (depth == 0) return i + 1 - from;
            }
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}') {
            if (depth == 0) break;
            if (--depth == 0) return i + 1 - from;
        } else if (c == ',' && depth == 0)
            break;
    }
    return std::min(i, s.size()) - from;
}

}  // namespace

uint64_t Mutator::Next() {
    // splitmix64: tiny, and the same everywhere.
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string Mutator::Mutate(const std::string& text, const std::string& other) {
    std::string s = text;
    const size_t edits = 1 + Below(4);
    for (size_t i = 0; i < edits; ++i) Edit(s, other);
    return s;
}

void Mutator::Edit(std::string& s, const std::string& other) {
    const size_t at = Below(s.size() + 1);
    switch (Below(9)) {
        case 0:  // one byte changed
            if (!s.empty()) s[Below(s.size())] = static_cast<char>(Next());
            break;
        case 1:  // a token inserted
        case 2: {
            const std::string t = kTokens[Below(std::size(kTokens))];
            s.insert(at, t.empty() ? std::string(1, '\0') : t);
            break;
        }
        case 3: {  // a number replaced by an edge value
            std::vector<size_t> starts;
            for (size_t i = 0; i < s.size(); ++i)
                if ((s[i] >= '0' && s[i] <= '9') && (i == 0 || !(s[i - 1] >= '0' && s[i - 1] <= '9')))
                    starts.push_back(i);
            if (starts.empty()) break;
            const size_t b = starts[Below(starts.size())];
            size_t e = b;
            while (e < s.size() &&
                   ((s[e] >= '0' && s[e] <= '9') || s[e] == '.' || s[e] == 'e' || s[e] == '-'))
                ++e;
            s.replace(b, e - b, kTokens[Below(11)]);
            break;
        }
        case 4:  // a span removed
            if (!s.empty()) s.erase(Below(s.size()), 1 + Below(16));
            break;
        case 5:  // a span repeated
            if (!s.empty()) {
                const size_t b = Below(s.size());
                const std::string span = s.substr(b, 1 + Below(32));
                s.insert(at > s.size() ? s.size() : at, span);
            }
            break;
        case 6:  // cut short
            s.resize(at);
            break;
        case 7: {  // nested deep, past the reader's limit or just under it
            // Mostly just around the limit or a little past it; now and then as deep as the texts
            // that once overflowed the stack.
            const size_t pick = Below(10);
            const size_t depth = pick < 5   ? 250 + Below(10)
                                 : pick < 9 ? 1000 + Below(4000)
                                            : 20000 + Below(60000);
            const bool arrays = Below(2);
            std::string open, close;
            for (size_t i = 0; i < depth; ++i) open += arrays ? "[" : "{\"a\":";
            close.assign(depth, arrays ? ']' : '}');
            // Half the time it replaces a member's value whole, so the text stays JSON and the deep
            // value reaches the code behind the parser (an echoed id, an object path).
            std::vector<size_t> colons;
            for (size_t i = 0; i < s.size(); ++i)
                if (s[i] == ':') colons.push_back(i + 1);
            if (!colons.empty() && Below(2)) {
                const size_t from = colons[Below(colons.size())];
                s.replace(from, ValueLength(s, from), open + close);
            } else {
                s.insert(at, open + (Below(2) ? close : std::string()));
            }
            break;
        }
        default:  // spliced with another input
            if (!other.empty()) {
                const size_t b = Below(other.size());
                s.insert(at, other.substr(b, 1 + Below(64)));
            }
            break;
    }
}

size_t FuzzCount(size_t base) {
    const char* scale = std::getenv("VORNIK_FUZZ_SCALE");
    const long k = scale ? std::strtol(scale, nullptr, 10) : 1;
    return base * static_cast<size_t>(std::clamp(k, 1L, 1000L));
}

std::vector<std::pair<std::string, std::string>> Corpus(const std::string& target) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(VORNIK_FUZZ_CORPUS_DIR) / target, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        inputs.emplace_back(f.filename().string(), text.str());
    }
    return inputs;
}

}  // namespace fuzz
