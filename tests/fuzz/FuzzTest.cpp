// Seeded mutation fuzzing of the readers that take outside input, bounded by a count of inputs so
// every run feeds the same ones, and the committed inputs that once broke them. A new crash found
// by a longer hunt (VORNIK_FUZZ_SCALE=50) goes into tests/fuzz/corpus/<target>/ with the fix.
#include "fuzz/FuzzTargets.h"
#include "fuzz/Mutator.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fuzz {
namespace {

// Inputs per test; a few seconds each under the sanitizers on two cores.
constexpr size_t kRecordInputs = 3000;
constexpr size_t kImportInputs = 3000;
constexpr size_t kDriverInputs = 3000;
constexpr size_t kContentInputs = 300;

class Quiet : public ::testing::Test {
protected:
    // Every rejected input logs an error; thousands of them are noise, not information.
    void SetUp() override { engine::Log::SetLevel(engine::LogLevel::Off); }
    void TearDown() override { engine::Log::SetLevel(engine::LogLevel::Info); }
};

template <typename Feed>
void Fuzz(uint64_t seed, const std::vector<std::string>& seeds, size_t count, Feed feed) {
    Mutator m(seed);
    for (size_t i = 0; i < count && !::testing::Test::HasFatalFailure(); ++i) {
        const std::string& base = seeds[i % seeds.size()];
        const std::string input = m.Mutate(base, seeds[m.Below(seeds.size())]);
        SCOPED_TRACE("input " + std::to_string(i));
        feed(input);
    }
}

using FuzzRecords = Quiet;
using FuzzStoreImport = Quiet;
using FuzzDriver = Quiet;
using FuzzContent = Quiet;

TEST_F(FuzzRecords, MutatedSavedRecords) {
    Fuzz(1, RecordSeeds(), FuzzCount(kRecordInputs), FeedRecord);
}
TEST_F(FuzzRecords, Corpus) {
    for (const auto& [name, input] : Corpus("records")) {
        SCOPED_TRACE(name);
        FeedRecord(input);
    }
}

TEST_F(FuzzStoreImport, MutatedExports) {
    ImportTarget t;
    Fuzz(2, ImportTarget::Seeds(), FuzzCount(kImportInputs), [&](const std::string& s) { t.Feed(s); });
}
TEST_F(FuzzStoreImport, Corpus) {
    ImportTarget t;
    for (const auto& [name, input] : Corpus("import")) {
        SCOPED_TRACE(name);
        t.Feed(input);
    }
}

TEST_F(FuzzDriver, MutatedRequests) {
    DriverTarget t;
    ASSERT_TRUE(t.Started());
    Fuzz(3, DriverTarget::Seeds(), FuzzCount(kDriverInputs), [&](const std::string& s) { t.Feed(s); });
}
TEST_F(FuzzDriver, Corpus) {
    DriverTarget t;
    ASSERT_TRUE(t.Started());
    // One request per line; a file may hold a sequence.
    for (const auto& [name, input] : Corpus("driver")) {
        SCOPED_TRACE(name);
        size_t from = 0;
        while (from < input.size()) {
            const size_t end = std::min(input.find('\n', from), input.size());
            if (end > from) t.Feed(input.substr(from, end - from));
            from = end + 1;
        }
    }
}

TEST_F(FuzzContent, MutatedContentFiles) {
    ContentTarget t;
    Mutator m(4);
    const size_t count = FuzzCount(kContentInputs);
    for (size_t i = 0; i < count && !HasFatalFailure(); ++i) {
        const size_t file = i % t.Files().size();
        SCOPED_TRACE(t.Files()[file] + " input " + std::to_string(i));
        t.Feed(file, m.Mutate(t.Original(file), t.Original(m.Below(t.Files().size()))));
    }
}
TEST_F(FuzzContent, Corpus) {
    // Files are named after the content file they replace, '+' for '/', then '@' and a label.
    ContentTarget t;
    for (const auto& [name, input] : Corpus("content")) {
        std::string path = name.substr(0, name.find('@'));
        std::replace(path.begin(), path.end(), '+', '/');
        const auto& files = t.Files();
        const auto it = std::find(files.begin(), files.end(), path);
        ASSERT_NE(it, files.end()) << name << " names no content file the target knows";
        // Each was once let through or crashed the reader; now each is an error of its file.
        EXPECT_GT(t.Feed(static_cast<size_t>(it - files.begin()), input), 0u) << name;
    }
}

}  // namespace
}  // namespace fuzz
