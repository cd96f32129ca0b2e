/*
 * Gives tests throwaway folders, content roots built from in-memory text, and runs of the game
 * binary through the shell. The content check and the child run each keep their files in a local
 * TempDir, which is removed as the call returns, so results are handed back by value.
 */
#include "support/TestSupport.h"

#include "engine/core/Content.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <random>
#include <unistd.h>

namespace testsupport {

void WriteContentFiles(const TempDir& dir, const std::map<std::string, std::string>& files) {
    for (const auto& [path, text] : files) {
        // Path "a/b" becomes a/b.json under the root; the stream won't create folder a itself.
        const std::filesystem::path file = dir.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    engine::Templates::ClearCache();
}

std::vector<std::string> CheckContentFiles(const std::map<std::string, std::string>& files,
                                           const ContentCheck& check) {
    // Declared before the world, so the folder outlives it.
    TempDir dir;
    WriteContentFiles(dir, files);
    engine::World world;
    world.SetContentRoot(dir.Str());
    std::vector<std::string> errors;
    check(world, errors);
    engine::Content::ClearCache();
    return errors;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("vornik-test-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        // False means the name already exists, so the loop tries another; other failures throw.
        if (std::filesystem::create_directories(candidate)) {
            _path = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TestContentDir() { return VORNIK_TEST_CONTENT_DIR; }
std::string VornikBinary() { return VORNIK_BINARY; }

ChildRun RunVornik(const std::string& args, const std::string& input) {
    TempDir scratch;
    const std::string inFile = scratch.Str() + "/in";
    // The temporary stream closes here, flushing the input before the child reads it.
    std::ofstream(inFile) << input;
    const std::string cmd = VornikBinary() + " " + args + " < " + inFile + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    if (!p) return {-1, out};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // A wait status, not the exit code: on Linux, exit code 3 arrives as 768.
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace testsupport
