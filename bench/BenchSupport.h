#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchsupport {

// The shipped content, found from the test content folder the benchmarks are built with.
inline std::string ContentRoot() { return std::string(VORNIK_TEST_CONTENT_DIR) + "/../../content"; }

// A scratch data folder, removed with everything in it when the object dies.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornik-bench-XXXXXX").string();
        _path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace benchsupport
