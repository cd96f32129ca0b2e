#include "support/TestSupport.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("vornik-test-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        if (std::filesystem::create_directories(candidate)) {
            _path = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TestContentDir() { return VORNIK_TEST_CONTENT_DIR; }
std::string VornikBinary() { return VORNIK_BINARY; }

}  // namespace testsupport
