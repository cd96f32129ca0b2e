#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace testsupport {

// A fresh folder under the system temp dir, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::string Str() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

// Writes each content path's text as PATH.json under `dir` (folders made as needed), for a content
// check to read as its content root. The content caches are cleared, so nothing read from another
// root is taken for these files.
void WriteContentFiles(const TempDir& dir, const std::map<std::string, std::string>& files);

// Runs a content check on `files` written to a fresh content root; the errors it reports.
using ContentCheck = std::function<void(engine::World&, std::vector<std::string>&)>;
std::vector<std::string> CheckContentFiles(const std::map<std::string, std::string>& files,
                                           const ContentCheck& check);

// Folder of the small templates the tests build scenes from.
std::string TestContentDir();
// The built game binary, for tests that run it as a child process.
std::string VornikBinary();

// Runs the game binary with `args` (shell words), `input` on its standard input; standard error is
// dropped. The exit code (-1 when it did not exit normally) and what it printed.
struct ChildRun {
    int code;
    std::string out;
};
ChildRun RunVornik(const std::string& args, const std::string& input = "");

}  // namespace testsupport
